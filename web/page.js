"use strict";
// The converter page: the window's form logic over the core. The members, the exchange between
// them and the fields (with its prompts and the "go on with the previous values" rule), the
// commands and the settings; every number and text comes from the core (core.js).
(function () {
  const PROMPT_NUMBER = "Please enter a number.";
  const PROMPT_DMS = "Please enter the angle as deg,min,sec, for example 34,12,33.55.";
  const PROMPT_ZONE =
    "Please enter a UTM zone such as 18S: a zone number and a latitude band letter.";
  const PROMPT_LONGITUDE = "Longitude must be between -180 and 180.";
  const PROMPT_LATITUDE = "Latitude must be between -80 and 84";
  const ANGLE_TEXT_MAX = 32; // Lat and Long take at most this many characters
  const FIND_ANGLE_LIMIT = 180; // the Find UTM dialog's fields take -180..180
  const FIND_ZONE_MAX = 3;
  const DMS = 0;
  const SETTINGS_KEY = "projkit.settings";
  const DEFAULTS = { zone: "18S", spheroid: 2, angleFormat: 1, direction: 0 };

  const $ = (id) => document.getElementById(id);
  let core = null;

  // The form's members, as the window keeps them.
  const m = {
    gridX: 0,
    gridY: 0,
    zoneText: DEFAULTS.zone,
    direction: DEFAULTS.direction,
    angleFormat: DEFAULTS.angleFormat,
    latText: "34.0",
    longText: "-75.0",
  };
  let lastZoneUsed = ""; // the zone of the last set-up, saved when the zone field holds none
  let refusedField = null; // the field of this command's prompt, selected again at its end

  // ---- prompts: an alert region, the refused field focused with its text selected ----
  function clearMessages(region) {
    region.replaceChildren();
    refusedField = null;
  }

  function say(region, text) {
    const line = document.createElement("p");
    line.textContent = text;
    region.append(line);
  }

  function refuse(region, field, text) {
    say(region, text);
    if (refusedField === null) refusedField = field;
    field.focus();
    field.select();
    return false;
  }

  // A command that goes on after a prompt rewrites the fields; the refused one stays selected.
  function selectRefused() {
    if (refusedField !== null) {
      refusedField.focus();
      refusedField.select();
    }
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

  // ---- the converter's exchange, in the window's order ----
  // In: UTM X, UTM Y, zone, direction, angle format, Lat, Long. A refused field stops it; that
  // member and the later ones keep their previous values.
  function exchangeIn() {
    const region = $("message");
    const x = core.fieldNumber($("grid-x").value);
    if (x === null) return refuse(region, $("grid-x"), PROMPT_NUMBER);
    m.gridX = x;
    const y = core.fieldNumber($("grid-y").value);
    if (y === null) return refuse(region, $("grid-y"), PROMPT_NUMBER);
    m.gridY = y;
    m.zoneText = $("zone").value;
    m.direction = checkedIndex("direction");
    m.angleFormat = checkedIndex("angle-format");
    m.latText = $("lat").value;
    if (m.latText.length > ANGLE_TEXT_MAX) {
      return refuse(region, $("lat"), `Please enter no more than ${ANGLE_TEXT_MAX} characters.`);
    }
    m.longText = $("long").value;
    if (m.longText.length > ANGLE_TEXT_MAX) {
      return refuse(region, $("long"), `Please enter no more than ${ANGLE_TEXT_MAX} characters.`);
    }
    return true;
  }

  function exchangeOut() {
    $("grid-x").value = core.formatNumber(m.gridX, 15);
    $("grid-y").value = core.formatNumber(m.gridY, 15);
    $("zone").value = m.zoneText;
    check("direction", m.direction);
    check("angle-format", m.angleFormat);
    $("lat").value = m.latText;
    $("long").value = m.longText;
  }

  // Lat and Long in the members' angle format; a text that gives no angle is refused.
  function readAngles() {
    const prompt = m.angleFormat === DMS ? PROMPT_DMS : PROMPT_NUMBER;
    const latitude = core.readAngle(m.angleFormat, m.latText);
    if (latitude === null) return refuse($("message"), $("lat"), prompt) || null;
    const longitude = core.readAngle(m.angleFormat, m.longText);
    if (longitude === null) return refuse($("message"), $("long"), prompt) || null;
    return [latitude, longitude];
  }

  function spheroidIndex() {
    return $("spheroid").selectedIndex; // -1 when nothing is selected
  }

  // A refusal as a prompt: a number's range as the range prompt, anything else in the
  // converter's words as a sentence.
  function refusalPrompt(refusal) {
    if (refusal.range !== null) {
      const [low, high] = refusal.range.map((bound) => core.formatNumber(bound, 15));
      return `Please enter a number between ${low} and ${high}.`;
    }
    return refusal.words.charAt(0).toUpperCase() + refusal.words.slice(1) + ".";
  }

  // ---- commands ----
  function onConvert() {
    clearMessages($("message"));
    exchangeIn(); // a refused field has been shown; the command goes on with the members
    if (!core.zoneOk(m.zoneText)) {
      refuse($("message"), $("zone"), PROMPT_ZONE);
      saveSettings();
      return;
    }
    const toGrid = m.direction === 0;
    let angles = null;
    if (toGrid) {
      angles = readAngles();
      if (angles === null) {
        saveSettings();
        return;
      }
    }
    core.setup(spheroidIndex(), m.zoneText);
    lastZoneUsed = m.zoneText;
    const result = toGrid ? core.toGrid(angles[0], angles[1]) : core.toAngles(m.gridX, m.gridY);
    if (!Array.isArray(result)) {
      // A point the converter refuses: nothing is written, the field it names is selected.
      refuse($("message"), $(result.refusal.field || "lat"), refusalPrompt(result.refusal));
      saveSettings();
      return;
    }
    if (toGrid) {
      [m.gridX, m.gridY] = result;
    } else {
      m.latText = core.formatAngle(m.angleFormat, result[0]);
      m.longText = core.formatAngle(m.angleFormat, result[1]);
    }
    exchangeOut();
    selectRefused();
    saveSettings();
  }

  // ---- Find UTM: the dialog's members and exchange ----
  const find = { lat: 0, long: 0, zoneText: "" };

  function findExchangeIn() {
    const region = $("find-message");
    const steps = [
      ["find-lat", "lat"],
      ["find-long", "long"],
    ];
    for (const [id, member] of steps) {
      const value = core.fieldNumber($(id).value);
      if (value === null) return refuse(region, $(id), PROMPT_NUMBER);
      find[member] = Math.fround(value); // the member is single precision
      if (find[member] < -FIND_ANGLE_LIMIT || find[member] > FIND_ANGLE_LIMIT) {
        const low = core.formatNumber(-FIND_ANGLE_LIMIT, 15);
        const high = core.formatNumber(FIND_ANGLE_LIMIT, 15);
        return refuse(region, $(id), `Please enter a number between ${low} and ${high}.`);
      }
    }
    find.zoneText = $("find-zone-text").value;
    if (find.zoneText.length > FIND_ZONE_MAX) {
      return refuse(region, $("find-zone-text"), `Please enter no more than ${FIND_ZONE_MAX} characters.`);
    }
    return true;
  }

  function findExchangeOut() {
    $("find-lat").value = core.formatNumber(find.lat, 6);
    $("find-long").value = core.formatNumber(find.long, 6);
    $("find-zone-text").value = find.zoneText;
  }

  function onFindUtmZone() {
    clearMessages($("message"));
    exchangeIn();
    const angles = readAngles();
    if (angles === null) return;
    find.lat = angles[0];
    find.long = angles[1];
    find.zoneText = "";
    clearMessages($("find-message"));
    findExchangeOut();
    $("find-dialog").showModal();
  }

  function onFind() {
    const region = $("find-message");
    clearMessages(region);
    findExchangeIn(); // a refused field has been shown; the tests run on the members
    if (!core.validLongitude(find.long)) return say(region, PROMPT_LONGITUDE);
    if (!core.validLatitude(find.lat)) return say(region, PROMPT_LATITUDE);
    find.zoneText = core.findZone(find.lat, find.long);
    findExchangeOut();
    selectRefused();
  }

  function onFindOk(event) {
    event.preventDefault();
    clearMessages($("find-message"));
    if (!findExchangeIn()) return; // the dialog stays open on the refused field
    $("find-dialog").close();
    m.zoneText = find.zoneText;
    exchangeOut();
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
    try {
      const stored = JSON.parse(localStorage.getItem(SETTINGS_KEY) || "{}");
      if (typeof stored.zone === "string") s.zone = stored.zone;
      for (const key of ["spheroid", "angleFormat", "direction"]) {
        if (Number.isInteger(stored[key])) s[key] = stored[key];
      }
    } catch (e) {
      // unreadable settings: the first-start values
    }
    return s;
  }

  function isOneWord(text) {
    return text.length > 0 && !/\s/.test(text);
  }

  // What an exchange now would take in, without taking it: past a refused UTM X or UTM Y the
  // members' own values stand, as they would.
  function settingsNow() {
    const gridOk = core.fieldNumber($("grid-x").value) !== null && core.fieldNumber($("grid-y").value) !== null;
    const zone = gridOk ? $("zone").value : m.zoneText;
    return {
      zone: isOneWord(zone) ? zone : isOneWord(lastZoneUsed) ? lastZoneUsed : DEFAULTS.zone,
      spheroid: spheroidIndex(),
      angleFormat: gridOk ? checkedIndex("angle-format") : m.angleFormat,
      direction: gridOk ? checkedIndex("direction") : m.direction,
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
    // The buttons as they are now, each format or direction that is not set reading as the
    // window reads it: anything but "LL to UTM" is UTM to LL, anything but deg,min,sec decimal.
    return {
      direction: checkedIndex("direction") === 0 ? 0 : 1,
      dms: checkedIndex("angle-format") === DMS,
      spheroid: spheroidIndex(),
      zone: ownZone ? "" : $("zone").value,
      precision: Number($("csv-decimals").value),
    };
  }

  function endRun() {
    if (worker !== null) worker.terminate();
    worker = null;
    $("csv-cancel").disabled = true;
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
    const options = csvOptions();
    if (options.zone !== "" && !core.zoneOk(options.zone)) {
      refuse(region, $("zone"), PROMPT_ZONE);
      return;
    }
    const progress = $("csv-progress");
    progress.max = Math.max(file.size, 1);
    progress.value = 0;
    $("csv-status").textContent = `Converting ${file.name} ...`;
    worker = new Worker(workerUrl);
    $("csv-cancel").disabled = false;
    worker.onmessage = (event) => {
      const m = event.data;
      if (m.type === "progress") {
        progress.value = m.read;
        return;
      }
      endRun();
      if (m.type === "failed" || m.usageError) {
        $("csv-status").textContent = "";
        say(region, m.type === "failed" ? `The file could not be converted: ${m.message}` : m.usageError);
        return;
      }
      progress.value = progress.max;
      download = URL.createObjectURL(m.blob);
      const name = file.name.replace(/(\.csv)?$/i, "-projkit.csv");
      const link = $("csv-download");
      link.href = download;
      link.download = name;
      link.textContent = `Download ${name}`;
      link.hidden = false;
      const failed = m.failedRows > 0 ? `, ${m.failedRows} of them with an error` : "";
      $("csv-status").textContent = `Converted ${m.rows} rows${failed} in ${(m.milliseconds / 1000).toFixed(2)} s.`;
      // From the choice of the file to the download offered, worker start included.
      window.projkitFileTimings = { milliseconds: performance.now() - started, rows: m.rows, bytes: m.blob.size };
    };
    worker.onerror = (event) => {
      endRun();
      say(region, `The file could not be converted: ${event.message}`);
    };
    worker.postMessage({ module: coreModule, file, options });
  }

  function onCancelFile() {
    endRun();
    $("csv-progress").value = 0;
    $("csv-status").textContent = "Cancelled.";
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

  // ---- start ----
  async function start() {
    const response = await fetch("projkit.wasm");
    coreModule = await WebAssembly.compile(await response.arrayBuffer());
    core = await ProjkitCore.loadCore(coreModule);
    window.projkitCore = core; // for the page's own worker and tests

    const settings = loadSettings();
    m.zoneText = settings.zone;
    m.angleFormat = settings.angleFormat;
    m.direction = settings.direction;
    const list = $("spheroid");
    for (const name of core.spheroidNames()) list.add(new Option(name));
    list.selectedIndex = settings.spheroid >= 0 && settings.spheroid < list.length ? settings.spheroid : -1;
    exchangeOut();

    $("converter").addEventListener("submit", (event) => {
      event.preventDefault();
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
    $("find-zone").addEventListener("click", onFindUtmZone);
    $("find-button").addEventListener("click", onFind);
    $("find-form").addEventListener("submit", onFindOk);
    $("find-cancel").addEventListener("click", onFindCancel);
    $("find-dialog").addEventListener("cancel", () => $("find-zone").focus());
    $("converter").addEventListener("change", saveSettings);
    window.addEventListener("pagehide", saveSettings);
    for (const id of ["spheroid", "find-zone", "convert"]) $(id).disabled = false;
    if (core.e.pk_csv_start) await setUpFileConversion();
    document.body.dataset.ready = "true";
  }

  start().catch((error) => {
    say($("message"), "The converter could not be loaded: " + error);
  });
})();
