"use strict";
// make bench, the page's figures (scripts/bench-web): the first Convert's answer time in
// Debian's chromium; CSV files of 1,000,000 and 3,000,000 rows converted in the page against
// projkit-cli --csv (the same engine: the exact one, both defaults), side by side, in CPU time
// and in wall-clock time; and how often a file with set decimals differs from projkit-cli's in
// a last digit.
// Prints; asserts nothing.
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");
const browser = require("./browser");

const root = path.join(__dirname, "..", "..");
const webDir = process.env.PROJKIT_WEB || path.join(root, "build-web");
const LOADS = 7;
// The files' row counts (PROJKIT_BENCH_ROWS=N,M,... for others).
const ROW_COUNTS = (process.env.PROJKIT_BENCH_ROWS || "1000000,3000000").split(",").map(Number);
const RUNS = 3;
// The rows of the file whose lines with set decimals are compared (PROJKIT_BENCH_DIGIT_ROWS).
const DIGIT_ROWS = Number(process.env.PROJKIT_BENCH_DIGIT_ROWS || 1000000);
const TICK_MS = 10; // the kernel's CPU-time clock: 100 ticks a second (getconf CLK_TCK)
const cli = process.env.PROJKIT_CLI || path.join(root, "build", "projkit-cli");

// A file as a survey's: an id, a name, the point, four other columns.
function writeCsv(file, rows) {
  const out = fs.openSync(file, "w");
  fs.writeSync(out, "id,name,lat,lon,elevation,code,date,notes\n");
  let s = 1;
  const random = () => ((s = (s * 1103515245 + 12345) % 2147483648) / 2147483648);
  let chunk = [];
  for (let i = 0; i < rows; ++i) {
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

// The fields of /proc/PID/stat after the command's name: state is [0], ppid [1], utime [11],
// stime [12], cutime [13], cstime [14].
function statOf(pid) {
  try {
    const text = fs.readFileSync(`/proc/${pid}/stat`, "latin1");
    return text.slice(text.lastIndexOf(")") + 2).split(" ");
  } catch (e) {
    return null; // ended meanwhile
  }
}

// CPU time (ms) of this process's waited-for children: projkit-cli's runs.
function childrenCpuMs() {
  const f = statOf(process.pid);
  return (Number(f[13]) + Number(f[14])) * TICK_MS;
}

// CPU time (ms) of every process below this one that is running: the browser and all its
// processes (with their own ended children). The page's server runs inside this process.
function browserCpuMs() {
  const parent = new Map();
  const times = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(name)) continue;
    const f = statOf(name);
    if (f === null) continue;
    parent.set(name, f[1]);
    times.set(name, (Number(f[11]) + Number(f[12]) + Number(f[13]) + Number(f[14])) * TICK_MS);
  }
  const self = String(process.pid);
  let total = 0;
  for (const [pid, ms] of times) {
    for (let p = parent.get(pid); p !== undefined && p !== "0"; p = parent.get(p)) {
      if (p === self) {
        total += ms;
        break;
      }
    }
  }
  return total;
}

function timeCli(args, file) {
  const times = [];
  const cpu = [];
  let bytes = 0;
  for (let i = 0; i < RUNS; ++i) {
    const input = fs.openSync(file, "r");
    const cpuBefore = childrenCpuMs();
    const started = process.hrtime.bigint();
    // On one thread, as the page's worker converts.
    const run = spawnSync(cli, ["--csv", "-j", "1", ...args], { stdio: [input, "pipe", "pipe"], maxBuffer: 1 << 30 });
    times.push(Number(process.hrtime.bigint() - started) / 1e6);
    cpu.push(childrenCpuMs() - cpuBefore);
    fs.closeSync(input);
    if (run.status !== 0) throw new Error(`projkit-cli: ${run.stderr}`);
    bytes = run.stdout.length;
  }
  return { ms: median(times), cpuMs: median(cpu), bytes };
}

// The file converted in the page RUNS times: wall-clock time from the choice of the file to the
// download offered, and the browser's CPU time over the same span.
async function timePage(page, file) {
  const times = [];
  const cpu = [];
  const core = [];
  let bytes = 0;
  for (let i = 0; i < RUNS; ++i) {
    await page.evaluate(() => {
      window.projkitFileTimings = undefined;
    });
    const cpuBefore = browserCpuMs();
    await page.getByLabel("CSV file:").setInputFiles(file);
    const t = await page
      .waitForFunction(() => window.projkitFileTimings, null, { timeout: 600000, polling: 50 })
      .then((h) => h.jsonValue());
    cpu.push(browserCpuMs() - cpuBefore);
    times.push(t.milliseconds);
    core.push(t.coreMs);
    bytes = t.bytes;
  }
  return { ms: median(times), cpuMs: median(cpu), coreMs: median(core), bytes };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Points all over the zones' latitudes and longitudes, with 6 decimals.
function writeWorldCsv(file, rows) {
  let s = 7;
  const random = () => ((s = (s * 1103515245 + 12345) % 2147483648) / 2147483648);
  const lines = ["lat,lon"];
  for (let i = 0; i < rows; ++i) lines.push(`${(-80 + random() * 164).toFixed(6)},${(-180 + random() * 360).toFixed(6)}`);
  fs.writeFileSync(file, lines.join("\n") + "\n");
}

// How many lines of a file with set decimals differ between the module (the page's converter,
// run here in node: the same WebAssembly, the same results) and projkit-cli, by mode and
// decimals; the inverse reads projkit-cli's forward output of the same file back.
async function lastDigitDifferences(dir, rows) {
  const core = require(path.join(webDir, "core.js"));
  const c = await core.loadCore(fs.readFileSync(path.join(webDir, "projkit.wasm")));
  const world = path.join(dir, "world.csv");
  writeWorldCsv(world, rows);
  const inModule = (bytes, options) => {
    const parts = [];
    c.csvStart(options);
    for (let at = 0; at < bytes.length; at += 1 << 20) c.csvFeed(bytes.subarray(at, at + (1 << 20)), parts);
    c.csvFinish(parts);
    return Buffer.concat(parts.map((p) => Buffer.from(p)));
  };
  const byTool = (bytes, args) => spawnSync(cli, ["--csv", "-e", "6", ...args], { input: bytes, maxBuffer: 1 << 30 }).stdout;
  const lines = [];
  const modes = [
    { name: "forward, each point's own zone", options: { direction: 0, zone: "" }, args: [] },
    { name: "forward, every point in zone 18S", options: { direction: 0, zone: "18S" }, args: ["-z", "18S"] },
    { name: "inverse, the forward output's zones", options: { direction: 1, zone: "" }, args: ["-i"], back: true },
  ];
  const bytes = fs.readFileSync(world);
  const forward = byTool(bytes, ["-p", "9"]);
  for (const mode of modes) {
    for (const decimals of [3, 6, 9]) {
      const input = mode.back ? forward : bytes;
      const mine = inModule(input, { ...mode.options, dms: false, spheroid: 6, precision: decimals }).toString("latin1").split("\n");
      const theirs = byTool(input, [...mode.args, "-p", String(decimals)]).toString("latin1").split("\n");
      let differ = 0;
      let example = "";
      for (let i = 0; i < theirs.length; ++i) {
        if (mine[i] === theirs[i]) continue;
        ++differ;
        if (!example) {
          const a = mine[i].split(",");
          const b = theirs[i].split(",");
          const k = a.findIndex((x, j) => x !== b[j]);
          example = `; e.g. ${a[k]} here, ${b[k]} from projkit-cli`;
        }
      }
      lines.push(`${mode.name}, -p ${decimals}: ${differ} of ${rows} rows differ${example}`);
    }
  }
  fs.rmSync(world, { force: true });
  return lines;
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
      const page = await session.context.newPage();
      await browser.firstStart(page, session.url);
      await page.getByRole("combobox", { name: "Spheroid:" }).selectOption("WGS 84");
      for (const rows of ROW_COUNTS) {
        const file = path.join(dir, `points-${rows}.csv`);
        writeCsv(file, rows);
        // Side by side: the tool's runs, then the page's, on the same file.
        const tool = timeCli(["-e", "6", "-z", "18S"], file);
        const inPage = await timePage(page, file);
        console.log();
        console.log(`== A ${rows}-row CSV file (${(fs.statSync(file).size / 1e6).toFixed(1)} MB), WGS 84, zone 18S, ${RUNS} runs, median (at most 3x in CPU time)`);
        console.log(`                                     CPU time   wall clock   bytes out`);
        const line = (name, r) =>
          console.log(`${name.padEnd(36)} ${(r.cpuMs / 1000).toFixed(2).padStart(7)} s ${(r.ms / 1000).toFixed(2).padStart(9)} s ${String(r.bytes).padStart(11)}`);
        line("projkit-cli --csv -e 6 -z 18S", tool);
        line("the page (choice to download)", inPage);
        console.log(`of the page's wall clock, in the core's conversion (the worker's csvFeed): ${(inPage.coreMs / 1000).toFixed(2)} s`);
        console.log(`page / projkit-cli: ${(inPage.cpuMs / tool.cpuMs).toFixed(2)}x CPU time, ${(inPage.ms / tool.ms).toFixed(2)}x wall clock`);
        fs.rmSync(file, { force: true });
      }
      await page.close();
      const rows = DIGIT_ROWS;
      console.log();
      console.log(`== A ${rows}-row file of points all over the zones, WGS 84, with set decimals:`);
      console.log(`   the page's lines that differ from projkit-cli --csv -p (in a last digit)`);
      for (const l of await lastDigitDifferences(dir, rows)) console.log(l);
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
