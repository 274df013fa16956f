"use strict";
// The converter page: the window's form over the core. Every number and text, and every rule of
// what a field may hold, comes from the core (core.js); this script holds the form.
//
// Where the window's dialog layer goes on after a refused field with the values from before,
// the page stops the command instead: one message that names the field, the field marked
// invalid and selected, and every other field as the user left it.
(function () {
  const DMS = 0;
  const TO_GRID = 0; // "LL to UTM"
  const SETTINGS_KEY = "projkit.settings";
  const DEFAULTS = {
    engine: "exact",
    angleDecimals: 7,
    convergence: false,
    zone: "18S",
    spheroid: 2,
    angleFormat: 1,
    direction: 0,
    decimals: -1,
    ownZone: false,
    zonesOnly: false,
    delimiter: ",",
    columns: "",
    decimalComma: false,
    hemisphere: 0,
    zoneLetters: 0,
  };
  // Seconds take this many fewer decimals than degrees for the same distance (1" is 1/3600°).
  const SECONDS_FEWER_DECIMALS = 3;

  const $ = (id) => document.getElementById(id);
  let core = null;
  let savedZone = DEFAULTS.zone; // the last valid zone, kept when the field holds none

  // What the user changed before the converter was ready (fields by id, radio groups by name):
  // the first-start values and the settings never replace it.
  const touched = new Set();
  // Whether the user typed in Lat/Long or in UTM X/Y since the page last wrote or read them.
  const typed = { angles: false, grid: false };
  let overwriteAsked = false; // a Convert was stopped to ask before replacing typed fields
  const ANGLE_FIELDS = new Set(["lat", "long"]);
  const GRID_FIELDS = new Set(["grid-x", "grid-y"]);
  function noteTyping(event) {
    const target = event.target;
    touched.add(target.type === "radio" ? target.name : target.id);
    if (ANGLE_FIELDS.has(target.id)) typed.angles = true;
    if (GRID_FIELDS.has(target.id)) typed.grid = true;
  }
  document.addEventListener("input", noteTyping);
  document.addEventListener("change", noteTyping);
  // Enter before the converter is ready must not send the form (a reload would lose the typing).
  $("converter").addEventListener("submit", (event) => event.preventDefault());

  // ---- refusals: one message naming the field, which is marked, focused and selected ----
  const marked = new Map(); // each refused field and the region of its message

  function clearMessages(region) {
    region.replaceChildren();
    for (const [field, where] of marked) if (where === region) unmark(field);
  }

  function unmark(field) {
    const region = marked.get(field);
    if (region === undefined) return;
    marked.delete(field);
    field.removeAttribute("aria-invalid");
    if (field.getAttribute("aria-describedby") === region.id) field.removeAttribute("aria-describedby");
  }

  function say(region, text) {
    const line = document.createElement("p");
    line.textContent = text;
    region.append(line);
  }

  function labelOf(field) {
    return field.labels.length > 0 ? field.labels[0].textContent.trim() : "";
  }

  // Shows the refusal and returns false, for `return refuse(...)`.
  function refuse(region, field, prompt) {
    say(region, `${labelOf(field)} ${prompt}`);
    unmark(field);
    marked.set(field, region);
    field.setAttribute("aria-invalid", "true");
    if (!field.hasAttribute("aria-describedby")) field.setAttribute("aria-describedby", region.id);
    field.focus();
    field.select();
    return false;
  }

  function checkedIndex(name) {
    const buttons = document.getElementsByName(name);
    for (let i = 0; i < buttons.length; ++i) if (buttons[i].checked) return i;
    return -1;
  }

  function check(name, index) {
    const buttons = document.getElementsByName(name);
    for (let i = 0; i < buttons.length; ++i) buttons[i].checked = i === index;
  }

  function spheroidIndex() {
    return $("spheroid").selectedIndex; // -1 when nothing is selected
  }

  // The core's words of a refusal as a sentence.
  function sentence(words) {
    return words.charAt(0).toUpperCase() + words.slice(1) + ".";
  }

  function legacy() {
    return $("engine").value === "legacy";
  }

  // A Lat or Long field ("lat", "long", or the Find dialog's) read whole, in any form people
  // write an angle: the angle, or null once refused. The window's engine takes it in single
  // precision, as the window reads it.
  function readAngle(region, field, axis) {
    const angle = core.readAnyAngle(axis, field.value, legacy(), checkedIndex("angle-format") === DMS);
    if (typeof angle === "number") return angle;
    refuse(region, field, sentence(angle.refusal.words));
    return null;
  }

  // UTM X or UTM Y read whole: the metres, or null once refused.
  function readMetres(region, field, axis) {
    const metres = core.readMetres(axis, field.value);
    if (typeof metres === "number") return metres;
    refuse(region, field, sentence(metres.refusal.words));
    return null;
  }

  // The zone field read as files write zones ("18 S", "018S"): its canonical text, written back
  // into the field, or null once refused.
  function readZone(region, field) {
    const zone = core.readZone(field.value);
    if (typeof zone !== "string") {
      refuse(region, field, sentence(zone.refusal.words));
      return null;
    }
    if (field.value !== zone) field.value = zone;
    return zone;
  }

  // A latitude and longitude typed or pasted into Lat or Long ("40.446, -79.982",
  // "51°28'40.1"N 0°00'05.3"W") fill both fields; true when they did. A field that reads as one
  // angle is left alone.
  function takePair(field) {
    const axis = field.id === "long" || field.id === "find-long" ? "long" : "lat";
    if (typeof core.readAnyAngle(axis, field.value, false, checkedIndex("angle-format") === DMS) === "number") {
      return false;
    }
    // "34,5" is a number with a decimal comma, refused as such, rather than the pair 34, 5.
    if (/^\s*[-+]?\d+,\d+\s*$/.test(field.value)) return false;
    const pair = core.splitPair(field.value);
    if (!Array.isArray(pair)) return false;
    const [latField, longField] = field.id.startsWith("find-")
      ? [$("find-lat"), $("find-long")]
      : [$("lat"), $("long")];
    latField.value = pair[0].trim();
    longField.value = pair[1].trim();
    unmark(latField);
    unmark(longField);
    return true;
  }

  // Lat and Long of the form, or null once one is refused.
  function readLatLong(region) {
    takePair($("lat")) || takePair($("long"));
    const latitude = readAngle(region, $("lat"), "lat");
    if (latitude === null) return null;
    const longitude = readAngle(region, $("long"), "long");
    if (longitude === null) return null;
    return [latitude, longitude];
  }

  // ---- Convert: the zone and the direction's two fields are read; only the results are written ----
  // A point the converter refuses (the core's words, or a number's range as the range prompt):
  // nothing is written, and the field it names is marked and selected.
  function refusePoint(region, refusal) {
    return refuse(region, $(refusal.field || "lat"), sentence(refusal.words));
  }

  // An angle as the form shows it: the window's text with the window's numbers; else the
  // chosen decimals of degrees, or of seconds in deg,min,sec, carried so that no part reads 60.
  function angleText(angleFormat, angle) {
    if (legacy()) return core.formatAngle(angleFormat, angle);
    const decimals = Number($("angle-decimals").value);
    if (angleFormat === DMS) {
      return core.formatExactAngle(true, angle, Math.max(decimals - SECONDS_FEWER_DECIMALS, 0));
    }
    return core.formatExactAngle(false, angle, decimals);
  }

  // Convert would replace what the user typed in the other direction's fields: with nothing
  // typed on the direction's own side, the direction turns to the typed fields (as a user who
  // typed them means), said in the status line; with both sides typed, the first Convert only
  // asks, and a second one replaces them. True when the conversion may go on.
  function settleDirection(region) {
    const toGrid = checkedIndex("direction") === TO_GRID;
    const replaced = toGrid ? typed.grid : typed.angles;
    if (!replaced) return true;
    const own = toGrid ? typed.angles : typed.grid;
    const [replacedNames, otherDirection] = toGrid
      ? ["UTM X and UTM Y", "UTM to LL"]
      : ["Lat and Long", "LL to UTM"];
    if (!own) {
      check("direction", toGrid ? 1 : 0);
      $("copy-status").textContent = `You typed ${replacedNames}: converted them, ${otherDirection}.`;
      return true;
    }
    if (overwriteAsked) return true;
    overwriteAsked = true;
    say(region, `${replacedNames} hold what you typed, which Convert would replace: choose ` +
      `${otherDirection} to convert them, or press Convert again to replace them.`);
    return false;
  }

  function onConvert() {
    const region = $("message");
    clearMessages(region);
    $("copy-status").textContent = ""; // it told of the fields as they were
    const zone = readZone(region, $("zone"));
    if (zone === null) return false;
    if (!settleDirection(region)) return false;
    const angleFormat = checkedIndex("angle-format");
    const exact = !legacy();
    if (checkedIndex("direction") === TO_GRID) {
      const angles = readLatLong(region);
      if (angles === null) return false;
      core.setup(spheroidIndex(), zone);
      const grid = exact ? core.exactToGrid(angles[0], angles[1]) : core.toGrid(angles[0], angles[1]);
      if (!Array.isArray(grid)) return refusePoint(region, grid.refusal);
      $("grid-x").value = core.formatNumber(grid[0], 15);
      $("grid-y").value = core.formatNumber(grid[1], 15);
    } else {
      const x = readMetres(region, $("grid-x"), "grid-x");
      if (x === null) return false;
      const y = readMetres(region, $("grid-y"), "grid-y");
      if (y === null) return false;
      core.setup(spheroidIndex(), zone);
      const angles = exact ? core.exactToAngles(x, y) : core.toAngles(x, y);
      if (!Array.isArray(angles)) return refusePoint(region, angles.refusal);
      $("lat").value = angleText(angleFormat, angles[0]);
      $("long").value = angleText(angleFormat, angles[1]);
    }
    typed.angles = false;
    typed.grid = false;
    overwriteAsked = false;
    savedZone = zone;
    saveSettings();
    return true;
  }

  // ---- copying a result ----
  async function copyPair(button, first, second) {
    const status = $("copy-status");
    const text = `${$(first).value} ${$(second).value}`;
    const what = button.textContent.replace(/^Copy /, "");
    status.textContent = "";
    try {
      await navigator.clipboard.writeText(text);
      status.textContent = `Copied ${what}: ${text}`;
    } catch (e) {
      status.textContent = `${what} could not be copied here: select the fields' text and copy it.`;
    }
  }

  // ---- Find UTM: Lat and Long of the form, tested and turned into a zone ----
  // The dialog takes Lat and Long as they are written, so that the zone is found for the full
  // values.
  function onFindUtmZone() {
    clearMessages($("message"));
    const angles = readLatLong($("message"));
    if (angles === null) return;
    clearMessages($("find-message"));
    $("find-lat").value = $("lat").value;
    $("find-long").value = $("long").value;
    $("find-zone-text").value = "";
    $("find-dialog").showModal();
    $("find-button").focus();
  }

  function onFind() {
    const region = $("find-message");
    clearMessages(region);
    const lat = $("find-lat");
    const long = $("find-long");
    takePair(lat) || takePair(long);
    const dms = checkedIndex("angle-format") === DMS;
    const latitude = core.readAnyAngle("lat", lat.value, false, dms);
    if (typeof latitude !== "number") return refuse(region, lat, sentence(latitude.refusal.words));
    const longitude = core.readAnyAngle("long", long.value, false, dms);
    if (typeof longitude !== "number") return refuse(region, long, sentence(longitude.refusal.words));
    const zone = core.findZoneOf(latitude, longitude);
    if (typeof zone !== "string") {
      return refuse(region, zone.refusal.field === "long" ? long : lat, sentence(zone.refusal.words));
    }
    $("find-zone-text").value = zone;
  }

  // OK takes the zone field's text into the form, when it is a zone.
  function onFindOk(event) {
    event.preventDefault();
    const region = $("find-message");
    clearMessages(region);
    const zone = readZone(region, $("find-zone-text"));
    if (zone === null) return false;
    $("find-dialog").close();
    $("zone").value = zone;
    unmark($("zone"));
    saveSettings();
    $("find-zone").focus();
  }

  function onFindCancel() {
    $("find-dialog").close();
    $("find-zone").focus();
  }

  // ---- settings, in the browser's local storage ----
  function loadSettings() {
    const s = { ...DEFAULTS };
    let stored = {};
    try {
      stored = JSON.parse(localStorage.getItem(SETTINGS_KEY) || "{}") || {};
    } catch (e) {
      // unreadable settings: the first-start values
    }
    if (typeof stored.zone === "string" && core.zoneOk(stored.zone)) s.zone = stored.zone;
    for (const key of ["spheroid", "angleFormat", "direction", "decimals", "hemisphere", "zoneLetters", "angleDecimals"]) {
      if (Number.isInteger(stored[key])) s[key] = stored[key];
    }
    if (stored.engine === "legacy" || stored.engine === "exact") s.engine = stored.engine;
    for (const key of ["ownZone", "zonesOnly", "decimalComma", "convergence"]) {
      if (typeof stored[key] === "boolean") s[key] = stored[key];
    }
    for (const key of ["delimiter", "columns"]) {
      if (typeof stored[key] === "string") s[key] = stored[key];
    }
    return s;
  }

  // Sets a list to a stored value when it is one of its choices.
  function choose(list, value) {
    for (const option of list.options) if (option.value === String(value)) list.value = option.value;
  }

  // The stored settings, but for what the user changed while the converter loaded. A value out
  // of its range gives its first-start value.
  function applySettings(s) {
    savedZone = s.zone;
    if (!touched.has("zone")) $("zone").value = s.zone;
    const list = $("spheroid");
    list.selectedIndex = s.spheroid >= 0 && s.spheroid < list.length ? s.spheroid : DEFAULTS.spheroid;
    for (const [name, value, fallback] of [
      ["angle-format", s.angleFormat, DEFAULTS.angleFormat],
      ["direction", s.direction, DEFAULTS.direction],
    ]) {
      if (touched.has(name) && checkedIndex(name) >= 0) continue;
      check(name, value === 0 || value === 1 ? value : fallback);
    }
    if (!touched.has("engine")) choose($("engine"), s.engine);
    if (!touched.has("angle-decimals")) choose($("angle-decimals"), s.angleDecimals);
    $("csv-convergence").checked = s.convergence;
    choose($("csv-decimals"), s.decimals);
    choose($("csv-delimiter"), s.delimiter);
    $("csv-own-zone").checked = s.ownZone;
    $("csv-zones-only").checked = s.zonesOnly;
    $("csv-columns").value = s.columns;
    $("csv-decimal-comma").checked = s.decimalComma;
    choose($("csv-hemisphere"), s.hemisphere);
    choose($("csv-zone-letters"), s.zoneLetters);
  }

  function settingsNow() {
    const zone = $("zone").value;
    if (core.zoneOk(zone)) savedZone = zone; // a zone that is not one is never kept
    return {
      engine: $("engine").value,
      angleDecimals: Number($("angle-decimals").value),
      convergence: $("csv-convergence").checked,
      zone: savedZone,
      spheroid: spheroidIndex(),
      angleFormat: checkedIndex("angle-format"),
      direction: checkedIndex("direction"),
      decimals: Number($("csv-decimals").value),
      ownZone: $("csv-own-zone").checked,
      zonesOnly: $("csv-zones-only").checked,
      delimiter: $("csv-delimiter").value,
      columns: $("csv-columns").value,
      decimalComma: $("csv-decimal-comma").checked,
      hemisphere: Number($("csv-hemisphere").value),
      zoneLetters: Number($("csv-zone-letters").value),
    };
  }

  function saveSettings() {
    if (core === null) return; // left before the core was loaded: nothing was changed
    try {
      localStorage.setItem(SETTINGS_KEY, JSON.stringify(settingsNow()));
    } catch (e) {
      // storage refused (private mode, full): this visit's settings are not kept
    }
  }

  // ---- a CSV file, converted in a worker ----
  let worker = null;
  let workerUrl = null; // the worker's script (core.js and worker.js), fetched with the page
  let coreModule = null; // the compiled projkit.wasm, handed to each worker
  let download = null; // the object URL of the last converted file

  function csvOptions() {
    const ownZone = $("csv-own-zone").checked;
    const zonesOnly = $("csv-zones-only").checked;
    // The buttons as they are now, each format or direction that is not set reading as the
    // window reads it: anything but "LL to UTM" is UTM to LL, anything but deg,min,sec decimal.
    return {
      engine: $("engine").value,
      // written on forward rows of the exact engine only; the box is kept for those
      convergence:
        $("csv-convergence").checked && !zonesOnly && !legacy() && checkedIndex("direction") === TO_GRID,
      direction: zonesOnly ? 2 : checkedIndex("direction") === TO_GRID ? 0 : 1,
      dms: checkedIndex("angle-format") === DMS,
      spheroid: spheroidIndex(),
      zone: ownZone || zonesOnly ? "" : $("zone").value,
      precision: Number($("csv-decimals").value),
      delimiter: $("csv-delimiter").value,
      columns: $("csv-columns").value,
      // "": as the angle format above
      angles: $("csv-angles").value,
      angleFormat: $("csv-angle-format").value,
      decimalComma: $("csv-decimal-comma").checked,
      hemisphere: Number($("csv-hemisphere").value),
      zoneLetters: Number($("csv-zone-letters").value),
    };
  }

  // What a message may show of a text read from a file: printable characters only (each run of
  // others as one "?"). Messages are shown whole, wrapped: their end holds the remedy.
  function printable(text) {
    return text.replace(/[\p{C}\uFFFD]+/gu, "?");
  }

  function endRun() {
    if (worker !== null) worker.terminate();
    worker = null;
    $("csv-cancel").disabled = true;
  }

  function fileFailed(text) {
    endRun();
    $("csv-progress").value = 0;
    $("csv-status").textContent = "";
    say($("csv-message"), text);
    $("csv-file").focus(); // the next file, rather than the page's body
  }

  // The likely remedy of the first failing rows' reasons (the core's words), as the file
  // section's choices name it; "" when none is likely.
  function likelyFix(failing, options) {
    const reasons = failing.map((f) => f.reason).join("\n");
    if (options.zone !== "" && /zone \d+[A-Z]|central meridian|equator in zone/.test(reasons)) {
      return "The points lie in other zones than the UTM Zone above: tick \"Each point's own zone\".";
    }
    if (/is not (an angle|a deg,min,sec angle|a number)/.test(reasons) && options.angles !== "any" && options.direction !== 1) {
      return "Angles written otherwise: choose \"Angles read: any form\".";
    }
    if (/,/.test(reasons) && !options.decimalComma && options.delimiter !== ",") {
      return "Numbers with a decimal comma: tick \"Decimal comma\".";
    }
    return "";
  }

  function convertFile(file) {
    const started = performance.now();
    const region = $("csv-message");
    clearMessages(region);
    $("csv-status").textContent = "";
    endRun();
    if (download !== null) URL.revokeObjectURL(download);
    download = null;
    $("csv-download").hidden = true;
    const progress = $("csv-progress");
    progress.value = 0;
    const options = csvOptions();
    if (options.zone !== "") {
      options.zone = readZone(region, $("zone"));
      if (options.zone === null) return;
    }
    const name = printable(file.name);
    if (file.size === 0) {
      say(region, `${name} is empty: there is nothing to convert.`);
      return;
    }
    progress.max = file.size;
    $("csv-status").textContent = `Converting ${name} ...`;
    worker = new Worker(workerUrl);
    $("csv-cancel").disabled = false;
    worker.onmessage = (event) => {
      const m = event.data;
      if (m.type === "progress") {
        progress.value = m.read;
        return;
      }
      if (m.type === "failed") return fileFailed(`${name} could not be converted: ${printable(m.message)}`);
      if (m.usageError) return fileFailed(`${name} could not be converted: ${printable(m.usageError)}`);
      endRun();
      if (m.blob.size === 0) return fileFailed(`${name} holds no header and no rows: there is nothing to convert.`);
      progress.value = progress.max;
      download = URL.createObjectURL(m.blob);
      const outName = file.name.replace(/(\.csv)?$/i, "-projkit.csv");
      const link = $("csv-download");
      link.href = download;
      link.download = outName;
      link.textContent = `Download ${printable(outName)}`;
      link.hidden = false;
      const failed = m.failedRows > 0 ? `, ${m.failedRows} of them with an error` : "";
      $("csv-status").textContent = `Converted ${m.rows} rows${failed} in ${(m.milliseconds / 1000).toFixed(2)} s.`;
      if (m.delimiter !== null) {
        const named = m.delimiter === "\t" ? "tabs" : `"${m.delimiter}"`;
        say(region, `The header is separated by ${named}: read with that delimiter.`);
      }
      for (const f of m.failing) say(region, `Line ${f.line}: ${printable(f.reason)}`);
      const fix = likelyFix(m.failing, options);
      if (fix !== "") say(region, fix);
      link.focus(); // the result, rather than the page's body (Cancel is disabled now)
      // From the choice of the file to the download offered, worker start included.
      window.projkitFileTimings = {
        milliseconds: performance.now() - started,
        coreMs: m.coreMs,
        rows: m.rows,
        bytes: m.blob.size,
      };
    };
    worker.onerror = (event) => fileFailed(`${name} could not be converted: ${printable(String(event.message))}`);
    worker.postMessage({ module: coreModule, file, options });
  }

  function onCancelFile() {
    endRun();
    $("csv-progress").value = 0;
    $("csv-status").textContent = "Cancelled.";
    $("csv-file").focus();
  }

  async function setUpFileConversion() {
    const texts = await Promise.all(
      ["core.js", "worker.js"].map((name) => fetch(name).then((response) => response.text())),
    );
    workerUrl = URL.createObjectURL(new Blob([texts.join("\n")], { type: "text/javascript" }));
    const input = $("csv-file");
    input.addEventListener("change", () => {
      if (input.files.length > 0) convertFile(input.files[0]);
      input.value = ""; // so that choosing the same file again converts it again
    });
    const zone = $("drop-zone");
    zone.addEventListener("dragover", (event) => {
      event.preventDefault();
      zone.classList.add("over");
    });
    zone.addEventListener("dragleave", () => zone.classList.remove("over"));
    zone.addEventListener("drop", (event) => {
      event.preventDefault();
      zone.classList.remove("over");
      if (event.dataTransfer.files.length > 0) convertFile(event.dataTransfer.files[0]);
    });
    $("csv-cancel").addEventListener("click", onCancelFile);
    input.disabled = false;
  }

  // ---- the page's service worker: the page offline, and a new version when there is one ----
  // The form's texts across a reload to a new version, for this tab only.
  const FORM_KEY = "projkit.form";
  const FORM_FIELDS = ["zone", "lat", "long", "grid-x", "grid-y"];

  function keepForm() {
    saveSettings();
    try {
      const texts = Object.fromEntries(FORM_FIELDS.map((id) => [id, $(id).value]));
      sessionStorage.setItem(FORM_KEY, JSON.stringify(texts));
    } catch (e) {
      // no session storage: the reload starts from the settings
    }
  }

  function restoreForm() {
    let texts = null;
    try {
      texts = JSON.parse(sessionStorage.getItem(FORM_KEY) || "null");
      sessionStorage.removeItem(FORM_KEY);
    } catch (e) {
      return;
    }
    if (texts === null || typeof texts !== "object") return;
    for (const id of FORM_FIELDS) {
      if (typeof texts[id] === "string" && !touched.has(id)) $(id).value = texts[id];
    }
  }

  // Once any tab takes a new version, every tab of the page follows it (a page never runs on
  // the files of two versions), keeping what its form holds.
  function setUpOffline() {
    if (!("serviceWorker" in navigator)) return;
    const hadController = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      if (!hadController) return; // the first visit's worker taking this page: same files
      keepForm();
      location.reload();
    });
    navigator.serviceWorker
      .register("sw.js")
      .then((registration) => {
        // A new version is installed beside this one and waits until no page of this one is
        // open; the user may take it at once (the page reloads, what was typed is lost).
        const offer = () => {
          if (registration.waiting && navigator.serviceWorker.controller) $("update").hidden = false;
        };
        const watch = (next) =>
          next?.addEventListener("statechange", () => {
            if (next.state === "installed") offer();
          });
        offer();
        watch(registration.installing);
        registration.addEventListener("updatefound", () => watch(registration.installing));
        $("update-now").addEventListener("click", () => {
          if (registration.waiting) {
            registration.waiting.postMessage("take-over");
            return;
          }
          // another tab took it already
          keepForm();
          location.reload();
        });
      })
      .catch(() => {
        // no service worker (a private window, a file: address): the page works while it is open
      });
  }

  // ---- start ----
  async function start() {
    const response = await fetch("projkit.wasm");
    coreModule = await WebAssembly.compile(await response.arrayBuffer());
    core = await ProjkitCore.loadCore(coreModule);
    window.projkitCore = core; // for the page's own worker and tests

    const list = $("spheroid");
    for (const name of core.spheroidNames()) list.add(new Option(name));
    applySettings(loadSettings());
    restoreForm();

    $("converter").addEventListener("submit", (event) => {
      onConvert();
      // How long the answer took: to the fields, and to the next painted frame.
      const handled = performance.now();
      requestAnimationFrame(() =>
        setTimeout(() => {
          window.projkitTimings = {
            convertMs: handled - event.timeStamp,
            paintedMs: performance.now() - event.timeStamp,
          };
        }),
      );
    });
    // Editing a refused field takes its mark away; the message stays until the next command.
    document.addEventListener("input", (event) => {
      unmark(event.target);
    });
    // A pair pasted into Lat or Long fills both at once; a typed one when the field is left.
    for (const id of ["lat", "long", "find-lat", "find-long"]) {
      $(id).addEventListener("input", (event) => {
        if (event.inputType === "insertFromPaste" || event.inputType === "insertFromDrop") takePair(event.target);
      });
      $(id).addEventListener("change", (event) => takePair(event.target));
    }
    for (const name of ["direction", "angle-format"]) {
      for (const button of document.getElementsByName(name)) button.addEventListener("change", () => (overwriteAsked = false));
    }
    $("find-zone").addEventListener("click", onFindUtmZone);
    $("find-button").addEventListener("click", onFind);
    for (const id of ["find-lat", "find-long"]) {
      $(id).addEventListener("keydown", (event) => {
        if (event.key === "Enter") {
          event.preventDefault();
          onFind();
        }
      });
    }
    $("find-form").addEventListener("submit", onFindOk);
    $("find-cancel").addEventListener("click", onFindCancel);
    $("find-dialog").addEventListener("cancel", () => $("find-zone").focus());
    $("copy-angles").addEventListener("click", (e) => copyPair(e.currentTarget, "lat", "long"));
    $("copy-grid").addEventListener("click", (e) => copyPair(e.currentTarget, "grid-x", "grid-y"));
    for (const id of ["converter", "file-section"]) $(id).addEventListener("change", saveSettings);
    window.addEventListener("pagehide", saveSettings);
    for (const id of ["spheroid", "find-zone", "convert", "copy-angles", "copy-grid"]) $(id).disabled = false;
    if (core.e.pk_csv_start) await setUpFileConversion();
    setUpOffline();
    document.body.dataset.ready = "true";
  }

  start().catch((error) => {
    say($("message"), "The converter could not be loaded: " + error);
  });
})();
