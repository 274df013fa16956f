"use strict";
// make bench, the page's figures (scripts/bench-web): the first Convert's answer time in
// Debian's chromium, and, when the page converts files, a CSV file converted in the page
// against projkit-cli --csv. Prints; asserts nothing.
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");
const browser = require("./browser");

const root = path.join(__dirname, "..", "..");
const webDir = process.env.PROJKIT_WEB || path.join(root, "build-web");
const LOADS = 7;
const ROWS = Number(process.env.PROJKIT_BENCH_ROWS || 1000000);
const RUNS = 3;
const cli = process.env.PROJKIT_CLI || path.join(root, "build", "projkit-cli");

// A file as a survey's: an id, a name, the point, four other columns.
function writeCsv(file) {
  const out = fs.openSync(file, "w");
  fs.writeSync(out, "id,name,lat,lon,elevation,code,date,notes\n");
  let s = 1;
  const random = () => ((s = (s * 1103515245 + 12345) % 2147483648) / 2147483648);
  let chunk = [];
  for (let i = 0; i < ROWS; ++i) {
    const lat = (25 + random() * 20).toFixed(6);
    const lon = (-78 + random() * 6).toFixed(6);
    chunk.push(`${i},P${i},${lat},${lon},${(random() * 900).toFixed(2)},TR,2026-12-16,"ok, checked"`);
    if (chunk.length === 10000) {
      fs.writeSync(out, chunk.join("\n") + "\n");
      chunk = [];
    }
  }
  if (chunk.length) fs.writeSync(out, chunk.join("\n") + "\n");
  fs.closeSync(out);
}

function timeCli(args, file) {
  const times = [];
  let bytes = 0;
  for (let i = 0; i < RUNS; ++i) {
    const input = fs.openSync(file, "r");
    const started = process.hrtime.bigint();
    const run = spawnSync(cli, ["--csv", ...args], { stdio: [input, "pipe", "pipe"], maxBuffer: 1 << 30 });
    times.push(Number(process.hrtime.bigint() - started) / 1e6);
    fs.closeSync(input);
    if (run.status !== 0) throw new Error(`projkit-cli: ${run.stderr}`);
    bytes = run.stdout.length;
  }
  return { ms: median(times), bytes };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

(async () => {
  const session = await browser.openBrowser(webDir);
  try {
    const handled = [];
    const painted = [];
    for (let i = 0; i < LOADS; ++i) {
      const page = await session.context.newPage();
      await browser.firstStart(page, session.url);
      await page.getByRole("combobox", { name: "Spheroid:" }).selectOption("WGS 84");
      await page.getByRole("textbox", { name: "Lat:", exact: true }).fill("40");
      await page.getByRole("textbox", { name: "Long:", exact: true }).fill("-74");
      await page.getByRole("button", { name: "Convert" }).click();
      const t = await page.waitForFunction(() => window.projkitTimings).then((h) => h.jsonValue());
      handled.push(t.convertMs);
      painted.push(t.paintedMs);
      await page.close();
    }
    console.log(`== First Convert after loading the page, ${LOADS} loads, median (at most 50 ms)`);
    console.log(`from the click to the fields written:     ${median(handled).toFixed(1)} ms`);
    console.log(`from the click to the next painted frame: ${median(painted).toFixed(1)} ms`);

    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "projkit-bench-web-"));
    try {
      const file = path.join(dir, "points.csv");
      writeCsv(file);
      const tool = timeCli(["-e", "6", "-z", "18S"], file);
      const inPage = [];
      let pageBytes = 0;
      const page = await session.context.newPage();
      await browser.firstStart(page, session.url);
      await page.getByRole("combobox", { name: "Spheroid:" }).selectOption("WGS 84");
      for (let i = 0; i < RUNS; ++i) {
        await page.evaluate(() => {
          window.projkitFileTimings = undefined;
        });
        await page.getByLabel("CSV file:").setInputFiles(file);
        const t = await page
          .waitForFunction(() => window.projkitFileTimings, null, { timeout: 600000 })
          .then((h) => h.jsonValue());
        inPage.push(t.milliseconds);
        pageBytes = t.bytes;
      }
      await page.close();
      const pageMs = median(inPage);
      console.log();
      console.log(`== A ${ROWS}-row CSV file (${(fs.statSync(file).size / 1e6).toFixed(1)} MB), WGS 84, zone 18S, ${RUNS} runs, median (at most 3x)`);
      console.log(`projkit-cli --csv -e 6 -z 18S, whole process: ${(tool.ms / 1000).toFixed(2)} s, ${tool.bytes} bytes out`);
      console.log(`the page, from the choice to the download:    ${(pageMs / 1000).toFixed(2)} s, ${pageBytes} bytes out`);
      console.log(`page / projkit-cli: ${(pageMs / tool.ms).toFixed(2)}x`);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  } finally {
    await session.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
