"use strict";
// The page in a real browser: Debian's chromium, headless, driven by playwright-core against the
// built page (PROJKIT_WEB, default build-web/) served on 127.0.0.1. Controls are found by their
// labels, as a screen reader finds them, and used by keyboard where the window is.
const test = require("node:test");
const assert = require("node:assert");
const path = require("path");
const { execFileSync, spawnSync } = require("child_process");
const browser = require("./browser");

const root = path.join(__dirname, "..", "..");
const webDir = process.env.PROJKIT_WEB || path.join(root, "build-web");
const cli = process.env.PROJKIT_CLI || path.join(root, "build", "projkit-cli");
// Pictures of the page go beside the objects, never into the page's folder.
const screenshot = process.env.PROJKIT_SCREENSHOT || path.join(`${webDir}-obj`, "page.png");

// The core's words of the refusals these tests meet.
const NOT_LAT = "Latitude is not an angle such as 40°26'46\"N, N 40 26.767 or 40.446.";
const NOT_LONG = "Longitude is not an angle such as 79°58'56\"W, W 79 58.933 or -79.982.";
const NOT_DMS = "Latitude is not a deg,min,sec angle.";
const NOT_ZONE = "Not a zone such as 18S (a zone number 1..60 and a band letter C..X, without I and O).";

let session;

test.before(async () => {
  session = await browser.openBrowser(webDir);
});

test.after(async () => {
  await session?.close();
});

async function firstStart(page) {
  await browser.firstStart(page, session.url);
}

async function freshPage() {
  const page = await session.context.newPage();
  await firstStart(page);
  return page;
}

const field = (scope, name) => scope.getByRole("textbox", { name, exact: true });
const radio = (page, name) => page.getByRole("radio", { name, exact: true });
const alertText = async (page) => (await page.locator("#message").innerText()).trim();

async function type(page, name, text) {
  await field(page, name).fill(text);
}

async function convertByEnter(page, fromField = "Lat:") {
  await field(page, fromField).press("Enter");
}

// Whether the focused element is the named field with all its text selected.
async function refusedFieldIs(page, name) {
  const f = field(page, name);
  return f.evaluate(
    (el) => document.activeElement === el && el.selectionStart === 0 && el.selectionEnd === el.value.length,
  );
}

// The page converts with the exact engine by default, as projkit-cli does.
function cliLine(args) {
  return execFileSync(cli, args).toString("utf8").trim();
}

test("first start shows the window's defaults, and every control is named by its label", async () => {
  const page = await freshPage();
  assert.strictEqual(await page.getByRole("combobox", { name: "Spheroid:" }).inputValue(), "Clarke 1866");
  assert.strictEqual(await field(page, "UTM Zone:").inputValue(), "18S");
  assert.ok(await radio(page, "LL to UTM").isChecked());
  assert.ok(await radio(page, "decimal").isChecked());
  assert.strictEqual(await field(page, "Lat:").inputValue(), "34.0");
  assert.strictEqual(await field(page, "Long:").inputValue(), "-75.0");
  assert.strictEqual(await field(page, "UTM X:").inputValue(), "0");
  assert.strictEqual(await field(page, "UTM Y:").inputValue(), "0");
  const options = await page.locator("#spheroid option").allInnerTexts();
  assert.deepStrictEqual(options, [
    "Just use sphere", "Ariy 1830", "Clarke 1866", "Clarke 1880",
    "International 1924", "WGS 72", "WGS 84", "I don't care",
  ]);
  // Every input and the list has a <label for> whose text is its accessible name.
  const unlabelled = await page.evaluate(() =>
    [...document.querySelectorAll("input, select")]
      .filter((el) => el.labels.length === 0 || !el.labels[0].textContent.trim())
      .map((el) => el.id),
  );
  assert.deepStrictEqual(unlabelled, []);
  const link = page.getByRole("link", { name: "https://projkit.example.org/" });
  assert.strictEqual(await link.getAttribute("href"), "https://projkit.example.org/");
  assert.strictEqual(await link.getAttribute("target"), null);
  await page.close();
});

test("the window's example: WGS 84, 18S, Lat 40, Long -74 gives projkit-cli's UTM X and Y", async () => {
  const page = await freshPage();
  await page.getByRole("combobox", { name: "Spheroid:" }).selectOption("WGS 84");
  await type(page, "UTM Zone:", "18S");
  await type(page, "Lat:", "40");
  await type(page, "Long:", "-74");
  await convertByEnter(page, "Long:");
  const x = await field(page, "UTM X:").inputValue();
  const y = await field(page, "UTM Y:").inputValue();
  const timings = await page.waitForFunction(() => window.projkitTimings).then((h) => h.jsonValue());
  console.log(
    `first Convert: fields written ${timings.convertMs.toFixed(1)} ms after the key, ` +
      `next frame painted after ${timings.paintedMs.toFixed(1)} ms`,
  );
  assert.strictEqual(`${x} ${y}`, cliLine(["-e", "6", "-z", "18S", "40", "-74"]));
  assert.strictEqual(`${x} ${y}`, "585360.461842771 4428236.06463309");
  assert.strictEqual(await alertText(page), "");
  await page.screenshot({ path: screenshot, fullPage: true });
  await page.close();
});

test("both angle formats in both directions", async () => {
  const page = await freshPage();
  const list = page.getByRole("combobox", { name: "Spheroid:" });
  // deg,min,sec to UTM on Clarke 1866, in the window's comma form; 60 minutes are refused.
  await radio(page, "deg,min,sec").check();
  await type(page, "Lat:", "33,60,0");
  await type(page, "Long:", "-73,-59,0");
  await convertByEnter(page);
  assert.strictEqual(await alertText(page), "Lat: Latitude has minutes or seconds of 60 or more.");
  await type(page, "Lat:", "34,0,0");
  await convertByEnter(page);
  assert.strictEqual(
    `${await field(page, "UTM X:").inputValue()} ${await field(page, "UTM Y:").inputValue()}`,
    cliLine(["-e", "2", "-z", "18S", "-d", "34,0,0", "-73,-59,0"]),
  );
  // UTM to deg,min,sec on WGS 84: seconds with 3 decimals fewer than the 7 of degrees, the
  // longitude within -180..180.
  await list.selectOption("WGS 84");
  await radio(page, "UTM to LL").check();
  await type(page, "UTM Zone:", "1N");
  await type(page, "UTM X:", "100000");
  await type(page, "UTM Y:", "0");
  await page.getByRole("button", { name: "Convert" }).press("Enter");
  assert.strictEqual(
    `${await field(page, "Lat:").inputValue()} ${await field(page, "Long:").inputValue()}`,
    cliLine(["-e", "6", "-i", "-d", "-p", "4", "-z", "1N", "100000", "0"]),
  );
  // UTM to decimal: 7 decimals, or as many as chosen.
  await radio(page, "decimal").check();
  await type(page, "UTM Zone:", "18T");
  await type(page, "UTM X:", "585360.4");
  await type(page, "UTM Y:", "4428236.1");
  await convertByEnter(page, "UTM Y:");
  assert.strictEqual(
    `${await field(page, "Lat:").inputValue()} ${await field(page, "Long:").inputValue()}`,
    cliLine(["-e", "6", "-i", "-p", "7", "-z", "18T", "585360.4", "4428236.1"]),
  );
  await page.getByRole("combobox", { name: "Decimals:", exact: true }).selectOption("10");
  await convertByEnter(page, "UTM Y:");
  assert.strictEqual(
    `${await field(page, "Lat:").inputValue()} ${await field(page, "Long:").inputValue()}`,
    cliLine(["-e", "6", "-i", "-p", "10", "-z", "18T", "585360.4", "4428236.1"]),
  );
  // The window's numbers: its engine and its texts, as projkit-cli --legacy.
  await page.getByRole("combobox", { name: "Numbers:" }).selectOption("legacy");
  await convertByEnter(page, "UTM Y:");
  assert.strictEqual(
    `${await field(page, "Lat:").inputValue()} ${await field(page, "Long:").inputValue()}`,
    cliLine(["--legacy", "-e", "6", "-i", "-z", "18T", "585360.4", "4428236.1"]),
  );
  await page.getByRole("combobox", { name: "Numbers:" }).selectOption("exact");
  // decimal to UTM; changing the format rewrote no text.
  await radio(page, "LL to UTM").check();
  await convertByEnter(page);
  assert.strictEqual(
    `${await field(page, "UTM X:").inputValue()} ${await field(page, "UTM Y:").inputValue()}`,
    cliLine(["-e", "6", "-z", "18T", "40", "-74"]),
  );
  assert.strictEqual(await alertText(page), "");
  await page.close();
});

test("a pair in Lat or Long fills both; Convert never replaces typed fields without a word", async () => {
  const page = await freshPage();
  await page.getByRole("combobox", { name: "Spheroid:" }).selectOption("WGS 84");
  await type(page, "UTM Zone:", "30U");
  // pasted: both fields at once
  for (const [name, pair, lat, long] of [
    ["Lat:", "51°28'40.1\"N 0°00'05.3\"W", "51°28'40.1\"N", "0°00'05.3\"W"],
    ["Long:", "40.446, -79.982", "40.446", "-79.982"],
  ]) {
    await field(page, name).focus();
    await page.evaluate((text) => navigator.clipboard?.writeText?.(text).catch(() => {}), pair);
    await field(page, name).evaluate((el, text) => {
      el.value = text;
      el.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertFromPaste", data: text }));
    }, pair);
    assert.strictEqual(await field(page, "Lat:").inputValue(), lat, pair);
    assert.strictEqual(await field(page, "Long:").inputValue(), long, pair);
  }
  // typed: split at Convert, and converted as projkit-cli converts the two angles
  await type(page, "Lat:", "51°28'40.1\"N 0°00'05.3\"W");
  await convertByEnter(page);
  assert.strictEqual(await alertText(page), "");
  assert.strictEqual(await field(page, "Long:").inputValue(), "0°00'05.3\"W");
  assert.strictEqual(
    `${await field(page, "UTM X:").inputValue()} ${await field(page, "UTM Y:").inputValue()}`,
    cliLine(["-e", "6", "-z", "30U", "--angles", "any", "51°28'40.1\"N", "0°00'05.3\"W"]),
  );
  // UTM X and Y typed in LL to UTM: the direction turns to them, and says so
  await type(page, "UTM X:", "699316");
  await type(page, "UTM Y:", "5710164");
  await convertByEnter(page, "UTM Y:");
  assert.ok(await radio(page, "UTM to LL").isChecked());
  assert.match(await page.locator("#copy-status").innerText(), /UTM to LL/);
  assert.strictEqual(await field(page, "UTM X:").inputValue(), "699316");
  // both sides typed: the first Convert asks, the second replaces
  await type(page, "Lat:", "51.5");
  await type(page, "UTM X:", "699000");
  await convertByEnter(page, "UTM X:");
  assert.match(await alertText(page), /^Lat and Long hold what you typed/);
  assert.strictEqual(await field(page, "Lat:").inputValue(), "51.5");
  await convertByEnter(page, "UTM X:");
  assert.strictEqual(await alertText(page), "");
  assert.notStrictEqual(await field(page, "Lat:").inputValue(), "51.5");
  await page.close();
});

test("what is typed while the converter loads is kept", async () => {
  const page = await session.context.newPage();
  await page.goto(session.url + "no-such-page");
  await page.evaluate(() => localStorage.clear());
  // the module held back until the fields are typed in
  let release;
  const held = new Promise((resolve) => (release = resolve));
  await page.route("**/projkit.wasm", async (route) => {
    await held;
    await route.continue();
  });
  await page.goto(session.url, { waitUntil: "domcontentloaded" });
  await field(page, "Lat:").fill("41.5");
  await field(page, "UTM Zone:").fill("18T");
  await radio(page, "UTM to LL").check();
  release();
  await page.waitForSelector("body[data-ready]");
  assert.strictEqual(await field(page, "Lat:").inputValue(), "41.5");
  assert.strictEqual(await field(page, "UTM Zone:").inputValue(), "18T");
  assert.ok(await radio(page, "UTM to LL").isChecked());
  await page.close();
});

// The fields' texts, to show that a refusal left every other field as the user left it.
async function fieldTexts(page) {
  const texts = {};
  for (const name of ["UTM Zone:", "Lat:", "Long:", "UTM X:", "UTM Y:"]) texts[name] = await field(page, name).inputValue();
  return texts;
}

test("a refused field stops the command: one message naming it, marked invalid and selected, the rest as typed", async () => {
  const cases = [
    { name: "empty UTM X", utm: true, setup: [["UTM X:", ""]], message: "UTM X: UTM X is not a number.", refused: "UTM X:" },
    { name: "unit after UTM Y", utm: true, setup: [["UTM Y:", "500000m"]], message: "UTM Y: UTM Y is not a number.", refused: "UTM Y:" },
    { name: "decimal Lat", setup: [["Lat:", "abc"]], message: `Lat: ${NOT_LAT}`, refused: "Lat:" },
    { name: "decimal comma in Lat", setup: [["Lat:", "34,5"]], message: "Lat: Latitude has text left over after the angle.", refused: "Lat:" },
    { name: "text after Lat", setup: [["Lat:", "35x"]], message: "Lat: Latitude has text left over after the angle.", refused: "Lat:" },
    { name: "decimal Long", setup: [["Long:", "east"]], message: `Long: ${NOT_LONG}`, refused: "Long:" },
    { name: "deg,min,sec Lat", dms: true, setup: [["Lat:", ",12,30"]], message: `Lat: ${NOT_DMS}`, refused: "Lat:" },
    { name: "deg,min,sec parts of both signs", dms: true, setup: [["Long:", "-75,58,56"]],
      message: "Long: Longitude has deg,min,sec parts of both signs (a negative angle is -79,-58,-56).", refused: "Long:" },
    { name: "empty zone", utm: true, setup: [["UTM Zone:", ""]], message: `UTM Zone: ${NOT_ZONE}`, refused: "UTM Zone:" },
    { name: "zone number alone", setup: [["UTM Zone:", "18"]], message: `UTM Zone: ${NOT_ZONE}`, refused: "UTM Zone:" },
  ];
  const page = await freshPage();
  for (const c of cases) {
    await firstStart(page);
    if (c.dms) await radio(page, "deg,min,sec").check();
    if (c.utm) await radio(page, "UTM to LL").check();
    for (const [name, text] of c.setup) await type(page, name, text);
    const before = await fieldTexts(page);
    await convertByEnter(page, c.setup[0][0]);
    assert.strictEqual(await alertText(page), c.message, c.name);
    assert.ok(await radio(page, c.utm ? "UTM to LL" : "LL to UTM").isChecked(), `${c.name}: direction kept`);
    const after = await fieldTexts(page);
    if (c.message === "") {
      // Converted: only the two results changed.
      const results = c.utm ? ["Lat:", "Long:"] : ["UTM X:", "UTM Y:"];
      for (const name of Object.keys(before)) {
        if (!results.includes(name)) assert.strictEqual(after[name], before[name], `${c.name}: ${name}`);
      }
      for (const name of results) assert.match(after[name], /^-?[0-9]/, `${c.name}: ${name} written`);
      assert.strictEqual(await page.locator("[aria-invalid]").count(), 0, c.name);
      continue;
    }
    assert.deepStrictEqual(after, before, `${c.name}: every field as typed`);
    assert.ok(await refusedFieldIs(page, c.refused), `${c.name}: ${c.refused} focused and selected`);
    assert.strictEqual(await field(page, c.refused).getAttribute("aria-invalid"), "true", c.name);
    assert.strictEqual(await page.locator("[aria-invalid]").count(), 1, `${c.name}: only the refused field marked`);
  }
  // A refusal, then the field mended: the next Convert converts and takes the mark away.
  await firstStart(page);
  await type(page, "Lat:", "abc");
  await convertByEnter(page);
  await type(page, "Lat:", "40");
  await convertByEnter(page);
  assert.strictEqual(await alertText(page), "");
  assert.strictEqual(await field(page, "Lat:").getAttribute("aria-invalid"), null);
  assert.strictEqual(
    `${await field(page, "UTM X:").inputValue()} ${await field(page, "UTM Y:").inputValue()}`,
    cliLine(["-e", "2", "-z", "18S", "40", "-75"]),
  );
  await page.close();
});

test("Find UTM Zone: focus on Find, Enter in Lat or Long finds, one message a refusal, OK takes a zone", async () => {
  const page = await freshPage();
  await type(page, "Lat:", "40");
  await type(page, "Long:", "-74");
  await page.getByRole("button", { name: "Find UTM Zone ..." }).press("Enter");
  const dialog = page.getByRole("dialog", { name: "Find UTM" });
  await dialog.waitFor();
  const find = dialog.getByRole("button", { name: "Find", exact: true });
  assert.ok(await find.evaluate((el) => document.activeElement === el), "the focus is on Find");
  assert.strictEqual(await field(dialog, "Lat:").inputValue(), "40");
  assert.strictEqual(await field(dialog, "Long:").inputValue(), "-74");
  assert.strictEqual(await field(dialog, "UTM Zone:").inputValue(), "");
  // Enter, Enter: Find, then Find again; the form's zone is not touched.
  await page.keyboard.press("Enter");
  await page.keyboard.press("Enter");
  assert.ok(await dialog.isVisible());
  assert.strictEqual(await field(dialog, "UTM Zone:").inputValue(), cliLine(["--find-zone", "40", "-74"]));
  assert.strictEqual(await page.locator("#zone").inputValue(), "18S");
  // Enter in Lat or Long runs Find; each refusal is one message, and stops.
  const message = dialog.getByRole("alert");
  const cases = [
    { lat: "-33.9", long: "151.2", zone: cliLine(["--find-zone", "-33.9", "151.2"]), from: "Long:" },
    { lat: "abc", long: "-74", message: `Lat: ${NOT_LAT}`, refused: "Lat:" },
    { lat: "85", long: "-74", message: "Lat: Latitude outside -80..84, where UTM zones end.", refused: "Lat:" },
    { lat: "200", long: "-74", message: "Lat: Latitude outside -80..84, where UTM zones end.", refused: "Lat:" },
    { lat: "40", long: "200", message: "Long: Longitude outside -180..180.", refused: "Long:" },
    { lat: "40", long: "", message: `Long: ${NOT_LONG}`, refused: "Long:" },
    // the full values near a zone's edge, and any form people write
    { lat: "55.99996", long: "5", zone: cliLine(["--find-zone", "55.99996", "5"]), from: "Lat:" },
    { lat: "33°52'S", long: "151°12'E", zone: cliLine(["--find-zone", "--angles", "any", "33°52'S", "151°12'E"]), from: "Lat:" },
    { lat: "-80", long: "180", zone: cliLine(["--find-zone", "-80", "180"]), from: "Lat:" },
  ];
  for (const c of cases) {
    const zoneBefore = await field(dialog, "UTM Zone:").inputValue();
    await field(dialog, "Lat:").fill(c.lat);
    await field(dialog, "Long:").fill(c.long);
    await field(dialog, c.from || c.refused).press("Enter");
    assert.ok(await dialog.isVisible(), `${c.lat} ${c.long}: still open`);
    const lines = (await message.innerText()).split("\n").filter(Boolean);
    if (c.zone) {
      assert.deepStrictEqual(lines, []);
      assert.strictEqual(await field(dialog, "UTM Zone:").inputValue(), c.zone);
      continue;
    }
    assert.deepStrictEqual(lines, [c.message], `${c.lat} ${c.long}`);
    assert.ok(await refusedFieldIs(dialog, c.refused), `${c.lat} ${c.long}: ${c.refused} selected`);
    assert.strictEqual(await field(dialog, c.refused).getAttribute("aria-invalid"), "true");
    assert.strictEqual(await field(dialog, "Lat:").inputValue(), c.lat, "Lat as typed");
    assert.strictEqual(await field(dialog, "Long:").inputValue(), c.long, "Long as typed");
    assert.strictEqual(await field(dialog, "UTM Zone:").inputValue(), zoneBefore, "the zone as it was");
  }
  // OK with a text that is no zone: refused, the dialog stays open.
  await field(dialog, "UTM Zone:").fill("");
  await dialog.getByRole("button", { name: "OK" }).click();
  assert.ok(await dialog.isVisible());
  assert.deepStrictEqual((await message.innerText()).split("\n").filter(Boolean), [`UTM Zone: ${NOT_ZONE}`]);
  assert.ok(await refusedFieldIs(dialog, "UTM Zone:"));
  // Cancel (Esc) leaves the zone as it was.
  await page.keyboard.press("Escape");
  assert.ok(!(await dialog.isVisible()));
  assert.strictEqual(await field(page, "UTM Zone:").inputValue(), "18S");
  assert.ok(await page.getByRole("button", { name: "Find UTM Zone ..." }).evaluate((el) => document.activeElement === el));
  // Find, then Enter in the zone field is OK: the zone comes into the form.
  await page.getByRole("button", { name: "Find UTM Zone ..." }).click();
  await find.click();
  await field(dialog, "UTM Zone:").press("Enter");
  assert.ok(!(await dialog.isVisible()));
  assert.strictEqual(await field(page, "UTM Zone:").inputValue(), "18T");
  // A refused Lat in the form: the dialog does not open, the form says why.
  await type(page, "Lat:", "north");
  await page.getByRole("button", { name: "Find UTM Zone ..." }).click();
  assert.ok(!(await dialog.isVisible()));
  assert.strictEqual(await alertText(page), `Lat: ${NOT_LAT}`);
  await page.close();
});

test("the settings survive a reload, and a zone is kept only when it is one", async () => {
  const page = await freshPage();
  await page.getByRole("combobox", { name: "Spheroid:" }).selectOption("WGS 84");
  await type(page, "UTM Zone:", "33T");
  await radio(page, "deg,min,sec").check();
  await radio(page, "UTM to LL").check();
  await page.getByRole("combobox", { name: "File decimals:" }).selectOption("6");
  await page.getByRole("combobox", { name: "Delimiter:" }).selectOption("tab");
  await page.getByRole("checkbox", { name: /^Each point's own zone/ }).check();
  await page.getByRole("textbox", { name: "Columns:" }).fill("y,x");
  await page.getByRole("textbox", { name: "Columns:" }).blur();
  // A text that is no zone is not kept: the last zone that was one is.
  await type(page, "UTM Zone:", "zz");
  await field(page, "UTM Zone:").blur();
  await page.reload();
  await page.waitForSelector("body[data-ready]");
  assert.strictEqual(await page.getByRole("combobox", { name: "Spheroid:" }).inputValue(), "WGS 84");
  assert.strictEqual(await field(page, "UTM Zone:").inputValue(), "33T");
  assert.ok(await radio(page, "deg,min,sec").isChecked());
  assert.ok(await radio(page, "UTM to LL").isChecked());
  assert.strictEqual(await page.getByRole("combobox", { name: "File decimals:" }).inputValue(), "6");
  assert.strictEqual(await page.getByRole("combobox", { name: "Delimiter:" }).inputValue(), "\t");
  assert.ok(await page.getByRole("checkbox", { name: /^Each point's own zone/ }).isChecked());
  assert.strictEqual(await page.getByRole("textbox", { name: "Columns:" }).inputValue(), "y,x");
  // A zone that is no zone in the stored settings (an older page kept it) is not taken.
  await page.goto(session.url + "no-such-page");
  await page.evaluate(() => {
    const s = JSON.parse(localStorage.getItem("projkit.settings"));
    localStorage.setItem("projkit.settings", JSON.stringify({ ...s, zone: "zz" }));
  });
  await page.goto(session.url);
  await page.waitForSelector("body[data-ready]");
  assert.strictEqual(await field(page, "UTM Zone:").inputValue(), "18S");
  await page.close();
});

// Each label's box beside its field's: on the same line, to its left.
async function labelsBesideFields(scope) {
  return scope.evaluate((root) =>
    [...root.querySelectorAll("label[for]")]
      .map((label) => {
        const input = document.getElementById(label.htmlFor);
        if (input.type === "radio" || input.type === "checkbox") return null;
        const a = label.getBoundingClientRect();
        const b = input.getBoundingClientRect();
        const sameLine = a.top < b.bottom && b.top < a.bottom;
        return sameLine && a.right <= b.left + 1 ? null : `${label.textContent} (${label.htmlFor})`;
      })
      .filter(Boolean),
  );
}

test("at 1280x800 and at a phone's 360x740: nothing wider than the screen, labels beside their fields", async () => {
  const page = await freshPage();
  for (const [width, height] of [[1280, 800], [360, 740]]) {
    await page.setViewportSize({ width, height });
    const scrollWidth = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(scrollWidth <= width, `${width}: page is ${scrollWidth} px wide`);
    await page.getByRole("button", { name: "Find UTM Zone ..." }).click();
    const dialog = page.getByRole("dialog", { name: "Find UTM" });
    assert.deepStrictEqual(await labelsBesideFields(dialog.locator("form")), [], `${width}: the Find dialog`);
    await page.screenshot({ path: screenshot.replace(/\.png$/, `-find-${width}.png`) });
    await page.keyboard.press("Escape");
    const form = await labelsBesideFields(page.locator("#converter"));
    assert.deepStrictEqual(form, [], `${width}: the form`);
    // The file control has the room for its button and "No file chosen".
    const fileWidth = await page.getByLabel("CSV file:").evaluate((el) => el.getBoundingClientRect().width);
    assert.ok(fileWidth >= 240, `${width}: the file control is ${fileWidth} px wide`);
    await page.screenshot({ path: screenshot.replace(/\.png$/, `-${width}.png`), fullPage: true });
  }
  await page.close();
});

test("copy buttons put the result pair on the clipboard and say so", async () => {
  await session.context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: session.url });
  const page = await freshPage();
  await page.getByRole("combobox", { name: "Spheroid:" }).selectOption("WGS 84");
  await type(page, "Lat:", "40");
  await type(page, "Long:", "-74");
  await convertByEnter(page);
  const cases = [
    { button: "Copy UTM X and Y", text: "585360.461842771 4428236.06463309" },
    { button: "Copy Lat and Long", text: "40 -74" },
  ];
  for (const c of cases) {
    await page.getByRole("button", { name: c.button }).click();
    const status = page.locator("#copy-status");
    await page.waitForFunction(() => document.getElementById("copy-status").textContent !== "");
    assert.strictEqual(await status.getAttribute("role"), "status");
    assert.strictEqual(await status.innerText(), `Copied ${c.button.slice(5)}: ${c.text}`);
    assert.strictEqual(await page.evaluate(() => navigator.clipboard.readText()), c.text);
  }
  await page.close();
});

// ---- a CSV file converted in the page ----

const fs = require("fs");
const os = require("os");

// Quoted fields with the delimiter and doubled quotes inside, CRLF line ends, a byte-order
// mark, an angle that is no number and a row without a newline at the end.
const SMALL_CSV =
  "\ufeffid,name,lat,lon,notes\r\n" +
  '1,"Harbour, north",40,-74,"said ""here"""\r\n' +
  "2,Station,34.2093,-75.5,\r\n" +
  "3,bad,north,-74,\r\n" +
  '4,"deg,min,sec","34,12,33.55","-75,-30,0",x\r\n' +
  "5,last,-33.9,151.2,end";

const tempDirs = [];
test.after(() => {
  for (const dir of tempDirs) fs.rmSync(dir, { recursive: true, force: true });
});

function tempFile(name, text) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "projkit-web-"));
  tempDirs.push(dir);
  const file = path.join(dir, name);
  fs.writeFileSync(file, text);
  return file;
}

// projkit-cli --csv's output; exit status 1 only says that some row failed.
function cliCsv(args, file) {
  const run = spawnSync(cli, ["--csv", ...args], { input: fs.readFileSync(file), maxBuffer: 1 << 28 });
  assert.ok(run.status === 0 || run.status === 1, run.stderr.toString());
  return run.stdout;
}

async function convertInPage(page, file) {
  await page.getByLabel("CSV file:").setInputFiles(file);
  const link = page.getByRole("link", { name: /^Download / });
  await link.waitFor();
  const [download] = await Promise.all([page.waitForEvent("download"), link.click()]);
  return fs.readFileSync(await download.path());
}

test("a CSV file converted in the page is projkit-cli --csv's output, byte for byte", async () => {
  const file = tempFile("points.csv", SMALL_CSV);
  const page = await freshPage();
  const cases = [
    { name: "forward, WGS 84, zone 18S, decimal", spheroid: "WGS 84", zone: "18S", args: ["-e", "6", "-z", "18S"] },
    { name: "forward, Clarke 1866, each point's own zone, deg,min,sec", spheroid: "Clarke 1866",
      ownZone: true, dms: true, args: ["-e", "2", "-d"] },
  ];
  for (const c of cases) {
    await page.getByRole("combobox", { name: "Spheroid:" }).selectOption(c.spheroid);
    if (c.zone) await type(page, "UTM Zone:", c.zone);
    await page.getByRole("checkbox", { name: /^Each point's own zone/ }).setChecked(Boolean(c.ownZone));
    await radio(page, c.dms ? "deg,min,sec" : "decimal").check();
    const got = await convertInPage(page, file);
    assert.ok(got.equals(cliCsv(c.args, file)), c.name);
    // "north" is no angle; the southern point is no point of zone 18S.
    assert.match(await page.locator("#csv-status").innerText(), /^Converted 5 rows, [1-3] of them with an error/);
  }
  // UTM to LL with the file's zone column.
  const utm = tempFile("utm.csv", "zone,easting,northing\n18T,585360.4,4428236.1\n33U,500000,5500000\n");
  await radio(page, "UTM to LL").check();
  await radio(page, "decimal").check();
  const got = await convertInPage(page, utm);
  assert.ok(got.equals(cliCsv(["-e", "2", "-i"], utm)));
  // A header without the point's columns: the library's reason, and no download.
  const noColumns = tempFile("none.csv", "a,b\n1,2\n");
  await radio(page, "LL to UTM").check();
  await page.getByLabel("CSV file:").setInputFiles(noColumns);
  await page.locator("#csv-message p").waitFor();
  assert.match(await page.locator("#csv-message").innerText(), /latitude/);
  assert.ok(await page.getByRole("link", { name: /^Download / }).isHidden());
  await page.close();
});

test("a file dropped on the page is converted as a chosen one", async () => {
  const text = "lat,lon\n40,-74\n-33.9,151.2\n";
  const page = await freshPage();
  await page.getByRole("checkbox", { name: /^Each point's own zone/ }).check();
  await page.evaluate((content) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([content], "dropped.csv", { type: "text/csv" }));
    document.getElementById("drop-zone").dispatchEvent(new DragEvent("drop", { dataTransfer: transfer }));
  }, text);
  const link = page.getByRole("link", { name: "Download dropped-projkit.csv" });
  await link.waitFor();
  const [download] = await Promise.all([page.waitForEvent("download"), link.click()]);
  const file = tempFile("dropped.csv", text);
  assert.ok(fs.readFileSync(await download.path()).equals(cliCsv(["-e", "2"], file)));
  await page.close();
});

test("Cancel stops a file's conversion and offers nothing", async () => {
  const lines = ["lat,lon"];
  for (let i = 0; i < 1_000_000; ++i) lines.push(`${(i % 160) - 79.5},${(i % 360) - 179.5}`);
  const file = tempFile("large.csv", lines.join("\n") + "\n");
  const page = await freshPage();
  await page.getByRole("checkbox", { name: /^Each point's own zone/ }).check();
  await page.getByLabel("CSV file:").setInputFiles(file);
  await page.waitForFunction(() => document.getElementById("csv-progress").value > 0);
  await page.getByRole("button", { name: "Cancel" }).click();
  assert.strictEqual(await page.locator("#csv-status").innerText(), "Cancelled.");
  assert.ok(await page.getByRole("link", { name: /^Download / }).isHidden());
  assert.ok(await page.getByRole("button", { name: "Cancel" }).isDisabled());
  assert.strictEqual(await page.locator("#csv-progress").evaluate((el) => el.value), 0);
  assert.ok(await page.getByLabel("CSV file:").evaluate((el) => document.activeElement === el), "focus on the file control");
  await page.close();
});

// The file options' tests compare bytes at up to 17 digits: with the window's numbers, whose
// texts do not reach the digits where the WebAssembly build's libm may round otherwise.
async function windowsNumbers(page) {
  await page.getByRole("combobox", { name: "Numbers:" }).selectOption("legacy");
}

test("the CLI's other --csv options: delimiter, columns, each point's zone, up to 17 decimals", async () => {
  const page = await freshPage();
  await windowsNumbers(page);
  const semicolon = tempFile("semi.csv", 'id;y;x;note\n1;40,5;-74;"a; b"\n2;-33.9;151.2;\n');
  const tab = tempFile("tab.csv", "lat\tlon\n40\t-74\n61.5\t5.5\n");
  const cases = [
    { name: "semicolon, columns named", file: semicolon, delimiter: "; (semicolon)", columns: "y,x", ownZone: true,
      args: ["--legacy", "-e", "2", "--delimiter", ";", "--columns", "y,x"] },
    { name: "tab, 17 decimals", file: tab, delimiter: "tab", decimals: "17", ownZone: true,
      args: ["--legacy", "-e", "2", "--delimiter", "tab", "-p", "17"] },
    { name: "each point's zone only", file: tab, delimiter: "tab", zonesOnly: true,
      args: ["--legacy", "-e", "2", "--delimiter", "tab", "--find-zone"] },
  ];
  for (const c of cases) {
    await page.getByRole("combobox", { name: "Delimiter:" }).selectOption(c.delimiter);
    await page.getByRole("textbox", { name: "Columns:" }).fill(c.columns || "");
    await page.getByRole("combobox", { name: "File decimals:" }).selectOption(c.decimals || "-1");
    await page.getByRole("checkbox", { name: /^Each point's own zone/ }).setChecked(Boolean(c.ownZone));
    await page.getByRole("checkbox", { name: /^Only each point's zone/ }).setChecked(Boolean(c.zonesOnly));
    const got = await convertInPage(page, c.file);
    const want = cliCsv(c.args, c.file);
    assert.strictEqual(got.toString(), want.toString(), c.name);
  }
  // Columns the header does not have: the library's reason, no download.
  await page.getByRole("textbox", { name: "Columns:" }).fill("a,b");
  await page.getByLabel("CSV file:").setInputFiles(tab);
  await page.locator("#csv-message p").waitFor();
  assert.match(await page.locator("#csv-message").innerText(), /no latitude column \(a\)/);
  assert.ok(await page.getByRole("link", { name: /^Download / }).isHidden());
  await page.close();
});

test("a file's delimiter from its header, a summary with the failing rows' reasons and a fix, the focus on the result", async () => {
  const page = await freshPage();
  await page.getByRole("combobox", { name: "Spheroid:" }).selectOption("WGS 84");
  // ";" and tabs, with "," chosen: read as the header is separated
  for (const [name, text, delimiter, named] of [
    ["semi.csv", "lat;lon\n40;-74\n41;-73\n", ";", '";"'],
    ["tabs.csv", "lat\tlon\n40\t-74\n", "tab", "tabs"],
  ]) {
    const file = tempFile(name, text);
    await page.getByRole("checkbox", { name: /^Each point's own zone/ }).setChecked(true);
    const got = await convertInPage(page, file);
    assert.strictEqual(got.toString(), cliCsv(["-e", "6", "--delimiter", delimiter], file).toString(), name);
    assert.strictEqual(await page.locator("#csv-message").innerText(), `The header is separated by ${named}: read with that delimiter.`);
  }
  // points of other zones in a file converted in one zone: the first failing rows and the remedy
  const file = tempFile("zones.csv", "lat,lon\n40,-74\n-33.9,151.2\n51.5,-0.1\n35.7,139.7\n48.9,2.3\n");
  await page.getByRole("checkbox", { name: /^Each point's own zone/ }).setChecked(false);
  await type(page, "UTM Zone:", "18T");
  await page.getByLabel("CSV file:").setInputFiles(file);
  const link = page.getByRole("link", { name: /^Download / });
  await link.waitFor();
  assert.ok(await link.evaluate((el) => document.activeElement === el), "the focus on the download link");
  const lines = (await page.locator("#csv-message").innerText()).split("\n").filter(Boolean);
  assert.strictEqual(lines.length, 4, lines.join(" | "));
  assert.match(lines[0], /^Line 3: latitude south of the equator in zone 18T/);
  assert.match(lines[1], /^Line 4: point too far from zone 18T's central meridian/);
  assert.match(lines[3], /Each point's own zone/);
  assert.match(await page.locator("#csv-status").innerText(), /^Converted 5 rows, 4 of them with an error/);
  await page.close();
});

// The table of angles as people write them (tests/data/angle_forms.tsv), in one file: each row
// converts, or is refused, as projkit-cli --csv --angles any converts it; and the forms written.
test("angles as people write them, and the forms with a hemisphere letter: projkit-cli's output", async () => {
  const rows = fs
    .readFileSync(path.join(__dirname, "..", "data", "angle_forms.tsv"), "utf8")
    .split("\n")
    .filter((line) => line && !line.startsWith("#"))
    .slice(1)
    .map((line) => line.split("\t"))
    .filter(([, axis]) => axis !== "pair");
  const quote = (text) => `"${text.replace(/"/g, '""')}"`;
  const lines = ["name,lat,lon"];
  for (const [name, axis, text] of rows) {
    lines.push(`${quote(name)},${quote(axis === "latitude" ? text : "40")},${quote(axis === "latitude" ? "-75" : text)}`);
  }
  const angles = tempFile("angles.csv", lines.join("\n") + "\n");
  const pairs = tempFile("pairs.csv", 'id,coordinates\n1,"40.446, -79.982"\n2,"POINT (-79.98 40.44)"\n3,"40 26 30 20"\n');
  const utm = tempFile("utm-forms.csv", "zone,easting,northing\n18T,584957.62,4477805.07\n56H,334369.08,6250948.1\n");
  const page = await freshPage();
  await windowsNumbers(page);
  await page.getByRole("combobox", { name: "Spheroid:" }).selectOption("Clarke 1866");
  await page.getByRole("checkbox", { name: /^Each point's own zone/ }).setChecked(true);
  await page.getByRole("combobox", { name: "Angles read:" }).selectOption("any");
  for (const file of [angles, pairs]) {
    const got = await convertInPage(page, file);
    assert.strictEqual(got.toString(), cliCsv(["--legacy", "-e", "2", "--angles", "any"], file).toString());
  }
  await radio(page, "UTM to LL").check();
  for (const form of ["dms-hemisphere", "dm-hemisphere", "decimal-hemisphere"]) {
    await page.getByRole("combobox", { name: "Angles written:" }).selectOption(form);
    const got = await convertInPage(page, utm);
    assert.strictEqual(got.toString(), cliCsv(["--legacy", "-e", "2", "-i", "--angle-format", form], utm).toString(), form);
  }
  await page.close();
});

test("the file's own forms as projkit-cli reads them: decimal comma, hemisphere, zone letters", async () => {
  const page = await freshPage();
  const comma = tempFile("comma.csv", "lat;lon\n40,446;-79,982\n1.234,5;3\n");
  const column = tempFile("hemi.csv",
    "UTM Zone,Hemisphere,Easting (m),Northing (m)\n18,N,585360.4,4428236.1\n18,south,585360.4,5571763.9\n");
  const letters = tempFile("letters.csv", "zone,x,y\n18S,585360.4,5571763.9\n18 N,585360.4,4428236.1\n018T,1,1\n");
  const bare = tempFile("bare.csv", "zone,x,y\n18,585360.4,5571763.9\n");
  const cases = [
    { name: "decimal comma", file: comma, delimiter: "; (semicolon)", decimalComma: true, ownZone: true,
      args: ["-e", "2", "--delimiter", ";", "--decimal-comma"] },
    { name: "hemisphere column", file: column, inverse: true, ownZone: true, hemisphere: "3",
      args: ["-e", "2", "-i", "--hemisphere", "column"] },
    { name: "N and S as hemispheres", file: letters, inverse: true, ownZone: true, zoneLetters: "1",
      args: ["-e", "2", "-i", "--zone-letters", "hemisphere"] },
    { name: "bare zone numbers in the south", file: bare, inverse: true, ownZone: true, hemisphere: "2",
      args: ["-e", "2", "-i", "--hemisphere", "south"] },
  ];
  for (const c of cases) {
    await radio(page, c.inverse ? "UTM to LL" : "LL to UTM").check();
    await page.getByRole("combobox", { name: "Delimiter:" }).selectOption(c.delimiter || ", (comma)");
    await page.getByRole("checkbox", { name: /^Decimal comma/ }).setChecked(Boolean(c.decimalComma));
    await page.getByRole("combobox", { name: "Hemisphere:" }).selectOption(c.hemisphere || "0");
    await page.getByRole("combobox", { name: "Zone letters:" }).selectOption(c.zoneLetters || "0");
    await page.getByRole("checkbox", { name: /^Each point's own zone/ }).setChecked(Boolean(c.ownZone));
    const got = await convertInPage(page, c.file);
    const want = cliCsv(c.args, c.file);
    assert.strictEqual(got.toString(), want.toString(), c.name);
  }
  // A decimal comma with commas between the fields: the library's reason, no download.
  await radio(page, "LL to UTM").check();
  await page.getByRole("combobox", { name: "Hemisphere:" }).selectOption("0");
  await page.getByRole("combobox", { name: "Zone letters:" }).selectOption("0");
  await page.getByRole("combobox", { name: "Delimiter:" }).selectOption(", (comma)");
  await page.getByRole("checkbox", { name: /^Decimal comma/ }).check();
  await page.getByLabel("CSV file:").setInputFiles(tempFile("plain.csv", "lat,lon\n40,-74\n"));
  await page.locator("#csv-message p").waitFor();
  assert.match(await page.locator("#csv-message").innerText(), /--decimal-comma needs a delimiter other than ','/);
  assert.ok(await page.getByRole("link", { name: /^Download / }).isHidden());
  await page.close();
});

test("a file that is no CSV, or empty: a whole printable message, the progress bar empty, nothing offered", async () => {
  const binary = Buffer.alloc(20000);
  for (let i = 0; i < binary.length; ++i) binary[i] = (i * 7919) % 256;
  const cases = [
    { name: "a binary file", file: tempFile("image.bin", binary), message: /^image\.bin could not be converted: / },
    { name: "an empty file", file: tempFile("empty.csv", ""), message: /^empty\.csv is empty: there is nothing to convert\.$/ },
  ];
  const page = await freshPage();
  await page.setViewportSize({ width: 360, height: 740 });
  await page.getByRole("checkbox", { name: /^Each point's own zone/ }).check();
  for (const c of cases) {
    // A good file first, so that a full progress bar and a download are there to be taken away.
    await convertInPage(page, tempFile("good.csv", "lat,lon\n40,-74\n"));
    await page.getByLabel("CSV file:").setInputFiles(c.file);
    await page.locator("#csv-message p").waitFor();
    const text = await page.locator("#csv-message").innerText();
    assert.match(text, c.message, c.name);
    assert.ok(!text.includes("…"), `${c.name}: whole`);
    assert.ok(!/[\u0000-\u0008\u000b-\u001f\u007f-\u009f\ufffd]/.test(text), `${c.name}: printable`);
    assert.strictEqual(await page.locator("#csv-progress").evaluate((el) => el.value), 0, c.name);
    assert.ok(await page.getByRole("link", { name: /^Download / }).isHidden(), c.name);
    assert.strictEqual(await page.locator("#csv-status").innerText(), "", c.name);
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= 360, `${c.name}: the page is ${width} px wide`);
  }
  await page.close();
});

// ---- the page as an app: installable, and working offline ----

const { serve } = require("../../scripts/serve-web");

// The size of a PNG image, from its header.
function pngSize(bytes) {
  assert.strictEqual(bytes.subarray(1, 4).toString("latin1"), "PNG");
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// The service worker's file list, as the build wrote it.
function cachedFiles() {
  const text = fs.readFileSync(path.join(webDir, "sw.js"), "utf8");
  return JSON.parse(text.match(/const FILES = (\[[^\]]*\]);/)[1]);
}

test("the build's folder holds the page's files and nothing else", () => {
  const files = fs.readdirSync(webDir, { withFileTypes: true });
  assert.deepStrictEqual(files.filter((f) => !f.isFile()).map((f) => f.name), [], "no folders");
  assert.deepStrictEqual(files.map((f) => f.name).sort(), [...cachedFiles(), "sw.js"].sort());
});

// The sizes of the page in docs/benchmarks.md, against the build: all files, the module and the icons,
// each gzip -9 as scripts/serve-web sends them, within 3 KB.
test("docs/benchmarks.md gives the page's compressed sizes as built", () => {
  const zlib = require("zlib");
  const sizes = { all: 0, module: 0, icons: 0 };
  for (const name of fs.readdirSync(webDir)) {
    const packed = zlib.gzipSync(fs.readFileSync(path.join(webDir, name)), { level: 9 }).length;
    sizes.all += packed;
    if (name === "projkit.wasm") sizes.module += packed;
    if (/\.(png|ico)$/.test(name)) sizes.icons += packed;
  }
  const readme = fs.readFileSync(path.join(root, "docs", "benchmarks.md"), "utf8");
  const row = readme.match(/\| all files, gzip -9[^|]*\| (\d+) KB \(the module (\d+) KB, the icons (\d+) KB\)/);
  assert.ok(row, "docs/benchmarks.md's row of sizes");
  const [all, module, icons] = row.slice(1).map(Number);
  const kb = (bytes) => bytes / 1024;
  for (const [what, stated, measured] of [["all", all, sizes.all], ["module", module, sizes.module], ["icons", icons, sizes.icons]]) {
    assert.ok(Math.abs(stated - kb(measured)) <= 3, `${what}: docs/benchmarks.md ${stated} KB, built ${kb(measured).toFixed(1)} KB`);
  }
});

// Served: compressed where it pays, and a file the browser holds is confirmed, not sent again.
test("scripts/serve-web compresses the texts and the module and answers 304 for a file held", async () => {
  const http = require("http");
  const server = await serve(webDir);
  const get = (name, headers) =>
    new Promise((resolve, reject) => {
      http.get(server.url + name, { headers }, (response) => {
        const chunks = [];
        response.on("data", (c) => chunks.push(c));
        response.on("end", () => resolve({ response, body: Buffer.concat(chunks) }));
      }).on("error", reject);
    });
  try {
    for (const name of ["projkit.wasm", "page.js", "index.html"]) {
      const { response, body } = await get(name, { "accept-encoding": "gzip, deflate, br" });
      assert.strictEqual(response.headers["content-encoding"], "gzip", name);
      assert.ok(require("zlib").gunzipSync(body).equals(fs.readFileSync(path.join(webDir, name))), name);
      const again = await get(name, { "if-none-match": response.headers.etag });
      assert.strictEqual(again.response.statusCode, 304, name);
      assert.strictEqual(again.body.length, 0, name);
    }
    const plain = await get("page.js", {});
    assert.strictEqual(plain.response.headers["content-encoding"], undefined);
    const icon = await get("icon-192.png", { "accept-encoding": "gzip" });
    assert.strictEqual(icon.response.headers["content-encoding"], undefined, "PNG is sent as it is");
  } finally {
    server.close();
  }
});

test("installable: a manifest with the icons phones ask for, a favicon, an active service worker, nothing from elsewhere", async () => {
  const page = await session.context.newPage();
  const requested = [];
  page.on("request", (request) => requested.push(request.url()));
  await firstStart(page);
  const manifestHref = await page.locator('link[rel="manifest"]').getAttribute("href");
  const manifest = JSON.parse(fs.readFileSync(path.join(webDir, manifestHref), "utf8"));
  assert.strictEqual(manifest.name, "Tessivon UTM Projection Utility");
  assert.strictEqual(manifest.display, "standalone");
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
  assert.strictEqual(await page.locator('meta[name="theme-color"]').getAttribute("content"), manifest.theme_color);
  assert.strictEqual(manifest.start_url, "./");
  const icons = manifest.icons.map((icon) => {
    const size = pngSize(fs.readFileSync(path.join(webDir, icon.src)));
    assert.strictEqual(size, icon.sizes, icon.src);
    return `${icon.sizes} ${icon.purpose}`;
  });
  for (const wanted of ["192x192 any", "512x512 any", "512x512 maskable"]) assert.ok(icons.includes(wanted), wanted);
  // The favicon: an icon file of PNG images, served as the browser asks for it.
  const favicon = await page.evaluate(async () => {
    const response = await fetch("/favicon.ico");
    return { status: response.status, type: response.headers.get("content-type"), bytes: [...new Uint8Array(await response.arrayBuffer())] };
  });
  assert.strictEqual(favicon.status, 200);
  assert.strictEqual(favicon.type, "image/x-icon");
  assert.deepStrictEqual(favicon.bytes.slice(0, 4), [0, 0, 1, 0]);
  // The service worker is active and has cached every file of the page.
  const worker = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith("projkit-")));
    const cached = (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1));
    return { state: registration.active.state, names, cached };
  });
  assert.strictEqual(worker.state, "activated");
  assert.strictEqual(worker.names.length, 1);
  assert.deepStrictEqual(worker.cached.sort(), cachedFiles().sort());
  // The browser's own verdict: the manifest read without errors, nothing against installing.
  const cdp = await session.context.newCDPSession(page);
  assert.deepStrictEqual((await cdp.send("Page.getAppManifest")).errors, []);
  assert.deepStrictEqual((await cdp.send("Page.getInstallabilityErrors")).installabilityErrors, []);
  await cdp.detach();
  // Every request the page made went to its own address.
  const foreign = requested.filter((url) => !url.startsWith(session.url) && !url.startsWith("blob:"));
  assert.deepStrictEqual(foreign, []);
  await page.close();
});

test("offline: once loaded, the page reloads without its server and converts a point and a file", async () => {
  const server = await serve(webDir); // a server of its own, stopped below
  const page = await session.context.newPage();
  try {
    await page.goto(server.url);
    await page.waitForSelector("body[data-ready]");
    await page.evaluate(() => navigator.serviceWorker.ready);
    server.close();
    const refused = await page.evaluate((url) => fetch(url + "not-cached").then(() => "answered", () => "refused"), server.url);
    assert.strictEqual(refused, "refused", "the server is stopped");
    await page.reload();
    await page.waitForSelector("body[data-ready]");
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
    await page.getByRole("combobox", { name: "Spheroid:" }).selectOption("WGS 84");
    await type(page, "Lat:", "40");
    await type(page, "Long:", "-74");
    await convertByEnter(page);
    assert.strictEqual(
      `${await field(page, "UTM X:").inputValue()} ${await field(page, "UTM Y:").inputValue()}`,
      "585360.461842771 4428236.06463309",
    );
    await page.getByRole("checkbox", { name: /^Each point's own zone/ }).check();
    const file = tempFile("offline.csv", "lat,lon\n40,-74\n");
    assert.ok((await convertInPage(page, file)).equals(cliCsv(["-e", "6"], file)));
  } finally {
    server.close();
    await page.close();
  }
});

test("a new version: installed beside the old one, taken at the user's word, the old cache deleted, every tab following", async () => {
  // A copy of the page, served, then changed as a new build changes it.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "projkit-web-version-"));
  tempDirs.push(dir);
  for (const name of fs.readdirSync(webDir)) fs.copyFileSync(path.join(webDir, name), path.join(dir, name));
  const server = await serve(dir);
  const page = await session.context.newPage();
  try {
    await page.goto(server.url);
    await page.waitForSelector("body[data-ready]");
    await page.evaluate(() => navigator.serviceWorker.ready);
    const oldCaches = await page.evaluate(() => caches.keys());
    const html = fs.readFileSync(path.join(dir, "index.html"), "utf8");
    fs.writeFileSync(path.join(dir, "index.html"), html.replace("<h1>", '<h1 data-version="new">'));
    const sw = fs.readFileSync(path.join(dir, "sw.js"), "utf8");
    fs.writeFileSync(path.join(dir, "sw.js"), sw.replace(/const VERSION = "([^"]*)"/, 'const VERSION = "$1-new"'));
    // Opened again online: the old version serves this visit and offers the new one.
    await page.reload();
    await page.waitForSelector("body[data-ready]");
    assert.strictEqual(await page.locator("h1[data-version]").count(), 0);
    const offer = page.getByRole("status").filter({ hasText: "A new version of this page is ready." });
    await offer.waitFor();
    // a second tab, with a field typed in
    const other = await session.context.newPage();
    await other.goto(server.url);
    await other.waitForSelector("body[data-ready]");
    await field(other, "Lat:").fill("12.5");
    await Promise.all([page.waitForEvent("load"), offer.getByRole("button", { name: "Use it now" }).click()]);
    await page.waitForSelector("body[data-ready]");
    assert.strictEqual(await page.locator("h1[data-version]").count(), 1);
    // the other tab follows, with what it held
    await other.waitForSelector("h1[data-version] ~ *", { state: "attached" });
    await other.waitForSelector("body[data-ready]");
    assert.strictEqual(await field(other, "Lat:").inputValue(), "12.5");
    await other.close();
    const newCaches = await page.evaluate(() => caches.keys());
    assert.strictEqual(newCaches.length, 1);
    assert.notDeepStrictEqual(newCaches, oldCaches);
  } finally {
    server.close();
    await page.close();
  }
});

// The table of points that every front end answers alike (tests/data/point_cases.tsv): the
// rows the window refuses, refused by the page's converter with one message on the field.
test("the points every front end refuses are refused here too, with one message", async () => {
  const table = fs
    .readFileSync(path.join(__dirname, "..", "data", "point_cases.tsv"), "utf8")
    .split("\n")
    .filter((line) => line && !line.startsWith("#"));
  const header = table[0].split("\t");
  const rows = table.slice(1).map((line) => Object.fromEntries(line.split("\t").map((v, i) => [header[i], v])));
  const page = await freshPage();
  let checked = 0;
  for (const row of rows.filter((r) => r.window !== "-" && !r.expect.startsWith("ok:"))) {
    await firstStart(page);
    await page.getByRole("combobox", { name: "Spheroid:" }).selectOption("WGS 84");
    // the legacy engine's own refusals, with the window's numbers
    if (row.expect.startsWith("legacy engine")) await page.getByRole("combobox", { name: "Numbers:" }).selectOption("legacy");
    const toGrid = row.direction === "forward";
    if (!toGrid) await radio(page, "UTM to LL").check();
    await type(page, "UTM Zone:", row.zone);
    await type(page, toGrid ? "Lat:" : "UTM X:", row.a);
    await type(page, toGrid ? "Long:" : "UTM Y:", row.b);
    const before = await fieldTexts(page);
    await convertByEnter(page, toGrid ? "Lat:" : "UTM X:");
    const message = await alertText(page);
    // the core's words, as projkit-cli writes them
    assert.ok(message.toLowerCase().includes(row.expect.toLowerCase()), `${row.name}: "${message}"`);
    assert.strictEqual(message.split("\n").length, 1, `${row.name}: one message`);
    assert.deepStrictEqual(await fieldTexts(page), before, `${row.name}: every field as typed`);
    assert.strictEqual(await page.locator("[aria-invalid=true]").count(), 1, row.name);
    ++checked;
  }
  assert.ok(checked >= 10, `${checked} rows`);
  await page.close();
});
