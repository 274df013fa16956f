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
const screenshot = process.env.PROJKIT_SCREENSHOT || path.join(webDir, "page.png");

const NUMBER = "Please enter a number.";
const DMS_PROMPT = "Please enter the angle as deg,min,sec, for example 34,12,33.55.";
const ZONE_PROMPT = "Please enter a UTM zone such as 18S: a zone number and a latitude band letter.";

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
  assert.strictEqual(`${x} ${y}`, "585360.461415461 4428236.22726604");
  assert.strictEqual(await alertText(page), "");
  await page.screenshot({ path: screenshot, fullPage: true });
  await page.close();
});

test("both angle formats in both directions", async () => {
  const page = await freshPage();
  const list = page.getByRole("combobox", { name: "Spheroid:" });
  // deg,min,sec to UTM on Clarke 1866: "33,60,0" is 34 degrees.
  await radio(page, "deg,min,sec").check();
  await type(page, "Lat:", "33,60,0");
  await type(page, "Long:", "-73,-60,0");
  await convertByEnter(page);
  assert.strictEqual(
    `${await field(page, "UTM X:").inputValue()} ${await field(page, "UTM Y:").inputValue()}`,
    cliLine(["-e", "2", "-z", "18S", "-d", "33,60,0", "-73,-60,0"]),
  );
  // UTM to deg,min,sec on WGS 84: every part keeps the sign, the longitude is not wrapped.
  await list.selectOption("WGS 84");
  await radio(page, "UTM to LL").check();
  await type(page, "UTM Zone:", "1N");
  await type(page, "UTM X:", "100000");
  await type(page, "UTM Y:", "0");
  await page.getByRole("button", { name: "Convert" }).press("Enter");
  assert.strictEqual(await field(page, "Lat:").inputValue(), "0,0,0.0");
  assert.strictEqual(await field(page, "Long:").inputValue(), "-180,-35,-32.4");
  // UTM to decimal.
  await radio(page, "decimal").check();
  await type(page, "UTM Zone:", "18T");
  await type(page, "UTM X:", "585360.4");
  await type(page, "UTM Y:", "4428236.1");
  await convertByEnter(page, "UTM Y:");
  assert.strictEqual(await field(page, "Lat:").inputValue(), "40");
  assert.strictEqual(await field(page, "Long:").inputValue(), "-74");
  assert.strictEqual(
    `${await field(page, "Lat:").inputValue()} ${await field(page, "Long:").inputValue()}`,
    cliLine(["-e", "6", "-i", "-z", "18T", "585360.4", "4428236.1"]),
  );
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

test("each prompt: its text in the alert region, the refused field focused and selected", async () => {
  const cases = [
    { name: "empty UTM X", setup: [["UTM X:", ""]], prompt: NUMBER, refused: "UTM X:" },
    { name: "unit after UTM Y", setup: [["UTM Y:", "500000m"]], prompt: NUMBER, refused: "UTM Y:" },
    { name: "minus zero UTM X", setup: [["UTM X:", "-0"]], prompt: NUMBER, refused: "UTM X:" },
    { name: "decimal Lat", setup: [["Lat:", "abc"]], prompt: NUMBER, refused: "Lat:" },
    { name: "decimal Long", setup: [["Long:", "east"]], prompt: NUMBER, refused: "Long:" },
    { name: "deg,min,sec Lat", dms: true, setup: [["Lat:", ",12,30"]], prompt: DMS_PROMPT, refused: "Lat:" },
    { name: "zone with a blank", setup: [["UTM Zone:", "18 S"]], prompt: ZONE_PROMPT, refused: "UTM Zone:" },
    { name: "empty zone", setup: [["UTM Zone:", ""]], prompt: ZONE_PROMPT, refused: "UTM Zone:" },
  ];
  const page = await freshPage();
  for (const c of cases) {
    await firstStart(page);
    if (c.dms) await radio(page, "deg,min,sec").check();
    for (const [name, text] of c.setup) await type(page, name, text);
    await page.getByRole("button", { name: "Convert" }).click();
    assert.strictEqual(await page.getByRole("alert").first().innerText(), c.prompt, c.name);
    assert.ok(await refusedFieldIs(page, c.refused), `${c.name}: ${c.refused} focused and selected`);
  }
  await page.close();
});

test("a refused UTM X: the command goes on with the previous values and shows them again", async () => {
  const page = await freshPage();
  await page.getByRole("combobox", { name: "Spheroid:" }).selectOption("WGS 84");
  await radio(page, "UTM to LL").check();
  await type(page, "UTM Zone:", "18T");
  await type(page, "UTM X:", "585360.4");
  await type(page, "UTM Y:", "4428236.1");
  await convertByEnter(page, "UTM X:");
  await type(page, "UTM X:", "");
  await type(page, "UTM Y:", "1");
  await type(page, "Lat:", "typed");
  await convertByEnter(page, "UTM Y:");
  assert.strictEqual(await alertText(page), NUMBER);
  assert.ok(await refusedFieldIs(page, "UTM X:"));
  assert.strictEqual(await field(page, "UTM X:").inputValue(), "585360.4");
  assert.strictEqual(await field(page, "UTM Y:").inputValue(), "4428236.1");
  assert.strictEqual(await field(page, "Lat:").inputValue(), "40");
  assert.strictEqual(await field(page, "Long:").inputValue(), "-74");
  await page.close();
});

test("Find UTM Zone: a dialog that finds the zone, refuses what the window refuses, and OK or Cancel", async () => {
  const page = await freshPage();
  await type(page, "Lat:", "40");
  await type(page, "Long:", "-74");
  await page.getByRole("button", { name: "Find UTM Zone ..." }).press("Enter");
  const dialog = page.getByRole("dialog", { name: "Find UTM" });
  await dialog.waitFor();
  assert.ok(await dialog.getByRole("button", { name: "OK" }).evaluate((el) => document.activeElement === el));
  assert.strictEqual(await field(dialog, "Lat:").inputValue(), "40");
  assert.strictEqual(await field(dialog, "Long:").inputValue(), "-74");
  assert.strictEqual(await field(dialog, "UTM Zone:").inputValue(), "");
  await dialog.getByRole("button", { name: "Find" }).press("Enter");
  assert.strictEqual(await field(dialog, "UTM Zone:").inputValue(), cliLine(["--find-zone", "40", "-74"]));
  // Out of the zones' latitudes, then out of the field's range: the window's messages in turn.
  const message = dialog.getByRole("alert");
  await field(dialog, "Lat:").fill("85");
  await dialog.getByRole("button", { name: "Find" }).click();
  assert.strictEqual(await message.innerText(), "Latitude must be between -80 and 84");
  assert.strictEqual(await field(dialog, "UTM Zone:").inputValue(), "18T");
  await field(dialog, "Lat:").fill("200");
  await dialog.getByRole("button", { name: "Find" }).click();
  assert.deepStrictEqual((await message.innerText()).split("\n").filter(Boolean), [
    "Please enter a number between -180 and 180.",
    "Latitude must be between -80 and 84",
  ]);
  assert.ok(await refusedFieldIs(dialog, "Lat:"));
  await field(dialog, "Lat:").fill("40");
  await field(dialog, "Long:").fill("200");
  await dialog.getByRole("button", { name: "Find" }).click();
  assert.deepStrictEqual((await message.innerText()).split("\n").filter(Boolean), [
    "Please enter a number between -180 and 180.",
    "Longitude must be between -180 and 180.",
  ]);
  // OK validates: the dialog stays open on the refused field.
  await field(dialog, "Long:").press("Enter");
  assert.ok(await dialog.isVisible());
  assert.ok(await refusedFieldIs(dialog, "Long:"));
  // Cancel (Esc) leaves the zone as it was.
  await page.keyboard.press("Escape");
  assert.ok(!(await dialog.isVisible()));
  assert.strictEqual(await field(page, "UTM Zone:").inputValue(), "18S");
  // Find and OK: the zone comes into the window.
  await page.getByRole("button", { name: "Find UTM Zone ..." }).click();
  await dialog.getByRole("button", { name: "Find" }).click();
  await field(dialog, "UTM Zone:").press("Enter");
  assert.ok(!(await dialog.isVisible()));
  assert.strictEqual(await field(page, "UTM Zone:").inputValue(), "18T");
  await page.close();
});

test("the settings survive a reload", async () => {
  const page = await freshPage();
  await page.getByRole("combobox", { name: "Spheroid:" }).selectOption("WGS 84");
  await type(page, "UTM Zone:", "33T");
  await radio(page, "deg,min,sec").check();
  await radio(page, "UTM to LL").check();
  await page.reload();
  await page.waitForSelector("body[data-ready]");
  assert.strictEqual(await page.getByRole("combobox", { name: "Spheroid:" }).inputValue(), "WGS 84");
  assert.strictEqual(await field(page, "UTM Zone:").inputValue(), "33T");
  assert.ok(await radio(page, "deg,min,sec").isChecked());
  assert.ok(await radio(page, "UTM to LL").isChecked());
  await page.close();
});

test("usable at a phone's width: nothing wider than the screen", async () => {
  const page = await freshPage();
  await page.setViewportSize({ width: 360, height: 740 });
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(width <= 360, `page is ${width} px wide`);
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
    assert.match(await page.getByRole("status").innerText(), /^Converted 5 rows, [12] of them with an error/);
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
  assert.strictEqual(await page.getByRole("status").innerText(), "Cancelled.");
  assert.ok(await page.getByRole("link", { name: /^Download / }).isHidden());
  assert.ok(await page.getByRole("button", { name: "Cancel" }).isDisabled());
  await page.close();
});
