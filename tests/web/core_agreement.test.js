"use strict";
// The core in WebAssembly (build-web/projkit.wasm, through web/core.js) against projkit-cli on
// the same generated points: every text the page would show must be the command line's text,
// on every spheroid, in both directions and both angle formats, with each point's own zone.
//
// One difference is allowed, and counted: a UTM X or Y text whose 15th significant digit is one
// off. The WebAssembly build's mathematical library (musl's sin, cos, tan, atan, log, pow, ...)
// rounds the last bit of about 3% of its results otherwise than the native one (glibc, which
// itself picks FMA variants by processor), and a last bit of an intermediate reaches the 15th
// digit of about 1 point in 1000. Angles (single precision) and zones must be equal.
//   PROJKIT_WASM  the module (default build-web/projkit.wasm)
//   PROJKIT_CLI   projkit-cli (default build/projkit-cli)
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const { loadCore } = require("../../web/core.js");

const root = path.join(__dirname, "..", "..");
const wasmFile = process.env.PROJKIT_WASM || path.join(root, "build-web", "projkit.wasm");
const cli = process.env.PROJKIT_CLI || path.join(root, "build", "projkit-cli");
const POINTS = 300; // for each spheroid and mode: 8 x 4 x 300 = 9,600 points
const DECIMAL = 1;
const DMS = 0;
const BANDS = "CDEFGHJKLMNPQRSTUVWX";

// Whether two "%.15g" texts of metres are the same number or one unit apart in their 15th
// significant digit.
function sameMetres(page, tool) {
  if (page === tool) return true;
  const a = Number(page);
  const b = Number(tool);
  if (!Number.isFinite(a) || !Number.isFinite(b)) return false;
  const unit = Math.pow(10, Math.floor(Math.log10(Math.max(Math.abs(a), Math.abs(b)))) - 14);
  return Math.abs(a - b) < unit * 1.5; // one unit, with room for the subtraction's rounding
}
let lastDigitOff = 0;
let gridTexts = 0;
let csvOff = 0;
let csvTexts = 0;

// A small deterministic generator, so that a failure comes back on the next run.
function generator(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function between(random, low, high) {
  return low + (high - low) * random();
}

// An angle text as people type them: 0 to 7 decimals, or degrees, minutes and seconds with the
// sign on every part.
function angleText(random, angleFormat, angle) {
  if (angleFormat === DECIMAL) return angle.toFixed(Math.floor(random() * 8));
  const sign = angle < 0 ? "-" : "";
  const a = Math.abs(angle);
  let d = Math.floor(a);
  const mFloat = (a - d) * 60;
  let m = Math.floor(mFloat);
  const decimals = Math.floor(random() * 4);
  let s = (mFloat - m) * 60;
  // Seconds that round up to 60 are carried, as people write them (60 seconds are refused).
  if (Number(s.toFixed(decimals)) >= 60) {
    s = 0;
    m += 1;
    if (m === 60) {
      m = 0;
      d += 1;
    }
  }
  return `${sign}${d},${sign}${m},${sign}${s.toFixed(decimals)}`;
}

// The module converts with the window's engine, as projkit-cli --legacy does.
function runCli(args, lines) {
  let out;
  try {
    out = execFileSync(cli, ["--legacy", ...args], { input: lines.join("\n") + "\n", maxBuffer: 64 << 20 });
  } catch (error) {
    // Status 1: some lines were refused, and say so on their own lines.
    if (error.status !== 1) throw error;
    out = error.stdout;
  }
  return out.toString("utf8").split("\n").slice(0, lines.length);
}

let core;
test.before(async () => {
  core = await loadCore(fs.readFileSync(wasmFile));
});

for (const [name, angleFormat] of [
  ["decimal", DECIMAL],
  ["deg,min,sec", DMS],
]) {
  test(`latitude/longitude to UTM in the point's own zone, ${name}, every spheroid`, () => {
    for (let spheroid = 0; spheroid < 8; ++spheroid) {
      const random = generator(1000 + spheroid * 10 + angleFormat);
      const lines = [];
      const expected = [];
      for (let i = 0; i < POINTS; ++i) {
        const latText = angleText(random, angleFormat, between(random, -79.99, 83.99));
        const longText = angleText(random, angleFormat, between(random, -179.99, 179.99));
        lines.push(`${latText} ${longText}`);
        const latitude = core.readAngle(angleFormat, latText);
        const longitude = core.readAngle(angleFormat, longText);
        const zone = core.findZone(latitude, longitude);
        core.setup(spheroid, zone);
        const grid = core.toGrid(latitude, longitude);
        if (grid.refusal) {
          // The legacy engine more than 1 m off (Airy 1830 and Clarke 1880 away from the equator):
          // projkit-cli writes the same words on the line.
          expected.push(`ERROR: ${grid.refusal.words}: `);
          continue;
        }
        const [x, y] = grid;
        expected.push(`${zone} ${core.formatNumber(x, 15)} ${core.formatNumber(y, 15)}`);
      }
      const args = ["-e", String(spheroid), ...(angleFormat === DMS ? ["-d"] : [])];
      const got = runCli(args, lines);
      for (let i = 0; i < POINTS; ++i) {
        const where = `spheroid ${spheroid}, input "${lines[i]}": page "${expected[i]}", projkit-cli "${got[i]}"`;
        if (expected[i].startsWith("ERROR: ")) {
          assert.ok(got[i].startsWith(expected[i]), where);
          continue;
        }
        const [zone, x, y] = expected[i].split(" ");
        const [toolZone, toolX, toolY] = got[i].split(" ");
        assert.strictEqual(zone, toolZone, where);
        assert.ok(sameMetres(x, toolX) && sameMetres(y, toolY), where);
        gridTexts += 2;
        lastDigitOff += (x !== toolX) + (y !== toolY);
      }
    }
  });

  test(`UTM to latitude/longitude with a zone on each line, ${name}, every spheroid`, () => {
    for (let spheroid = 0; spheroid < 8; ++spheroid) {
      const random = generator(2000 + spheroid * 10 + angleFormat);
      const lines = [];
      const expected = [];
      for (let i = 0; i < POINTS; ++i) {
        const band = BANDS[Math.floor(random() * BANDS.length)];
        const zone = `${1 + Math.floor(random() * 60)}${band}`;
        // The northings each band holds: a southern band's from 900 km, band S's near band S.
        const [low, high] = band === "S" ? [2700000, 5300000] : band < "N" ? [900000, 9330000] : [0, 9330000];
        const xText = between(random, 166000, 834000).toFixed(Math.floor(random() * 4));
        const yText = between(random, low, high).toFixed(Math.floor(random() * 4));
        lines.push(`${zone} ${xText} ${yText}`);
        core.setup(spheroid, zone);
        const angles = core.toAngles(core.fieldNumber(xText), core.fieldNumber(yText));
        if (angles.refusal) {
          // The legacy engine more than 1 m off: projkit-cli writes the same words on the line.
          expected.push(`ERROR: ${angles.refusal.words}: `);
          continue;
        }
        const [latitude, longitude] = angles;
        expected.push(`${core.formatAngle(angleFormat, latitude)} ${core.formatAngle(angleFormat, longitude)}`);
      }
      const args = ["-e", String(spheroid), "-i", ...(angleFormat === DMS ? ["-d"] : [])];
      const got = runCli(args, lines);
      for (let i = 0; i < POINTS; ++i) {
        if (expected[i].startsWith("ERROR: ")) {
          assert.ok(got[i].startsWith(expected[i]), `spheroid ${spheroid}, input "${lines[i]}"`);
          continue;
        }
        assert.strictEqual(expected[i], got[i], `spheroid ${spheroid}, input "${lines[i]}"`);
      }
    }
  });
}

// ---- a CSV file through projkit-cli's batch conversion in the module ----

// A file as people have them: other columns around the point's, quoted fields with commas and
// doubled quotes, CRLF line ends, failing rows.
function csvFile(random, rows, angleFormat) {
  const lines = ["id,name,lat,elevation,lon,notes"];
  for (let i = 0; i < rows; ++i) {
    const lat = i % 97 === 5 ? "north" : angleText(random, angleFormat, between(random, -79.99, 83.99));
    const lon = angleText(random, angleFormat, between(random, -179.99, 179.99));
    const quote = (text) => (text.includes(",") ? `"${text}"` : text);
    lines.push(`${i},"pt ${i}, ""x""",${quote(lat)},${(random() * 3000).toFixed(1)},${quote(lon)},n`);
  }
  return Buffer.from(lines.join("\r\n") + "\r\n");
}

// Feeds the file in pieces of an odd size, so that rows and quoted fields are cut anywhere.
function convertInModule(bytes, options, piece = 4093) {
  const parts = [];
  core.csvStart(options);
  for (let at = 0; at < bytes.length; at += piece) core.csvFeed(bytes.subarray(at, at + piece), parts);
  core.csvFinish(parts);
  return Buffer.concat(parts.map((p) => Buffer.from(p)));
}

function cliCsv(args, bytes) {
  const { spawnSync } = require("child_process");
  const run = spawnSync(cli, ["--csv", "--legacy", ...args], { input: bytes, maxBuffer: 1 << 28 });
  assert.ok(run.status === 0 || run.status === 1, run.stderr.toString());
  return run.stdout;
}

test("CSV files with fixed decimals: byte for byte projkit-cli --csv -p", () => {
  const random = generator(3000);
  for (const [angleFormat, spheroid] of [
    [DECIMAL, 6],
    [DMS, 2],
  ]) {
    const bytes = csvFile(random, 3000, angleFormat);
    const dms = angleFormat === DMS;
    const page = convertInModule(bytes, { engine: "legacy", direction: 0, dms, spheroid, zone: "", precision: 3 });
    const tool = cliCsv(["-e", String(spheroid), "-p", "3", ...(dms ? ["-d"] : [])], bytes);
    assert.ok(page.equals(tool), `forward, spheroid ${spheroid}, ${dms ? "deg,min,sec" : "decimal"}`);
    // and back: the forward output's easting, northing and zone columns read by the inverse
    const back = convertInModule(tool, { engine: "legacy", direction: 1, dms, spheroid, zone: "", precision: 6 });
    assert.ok(back.equals(cliCsv(["-e", String(spheroid), "-i", "-p", "6", ...(dms ? ["-d"] : [])], tool)));
  }
});

test("CSV files with the window's texts: projkit-cli --csv but for the 15th digit", () => {
  const random = generator(4000);
  const bytes = csvFile(random, 3000, DECIMAL);
  const page = convertInModule(bytes, { engine: "legacy", direction: 0, dms: false, spheroid: 6, zone: "", precision: -1 })
    .toString("utf8")
    .split("\n");
  const tool = cliCsv(["-e", "6"], bytes).toString("utf8").split("\n");
  assert.strictEqual(page.length, tool.length);
  for (let i = 0; i < page.length; ++i) {
    if (page[i] === tool[i]) continue;
    // ...,zone,easting,northing,error: all but the two numbers the same
    const p = page[i].split(",");
    const t = tool[i].split(",");
    const where = `row ${i}: page "${page[i]}", projkit-cli "${tool[i]}"`;
    assert.strictEqual(p.length, t.length, where);
    const n = p.length;
    assert.deepStrictEqual([...p.slice(0, n - 3), p[n - 1]], [...t.slice(0, n - 3), t[n - 1]], where);
    assert.ok(sameMetres(p[n - 3], t[n - 3]) && sameMetres(p[n - 2], t[n - 2]), where);
    csvOff += (p[n - 3] !== t[n - 3]) + (p[n - 2] !== t[n - 2]);
  }
  csvTexts = 2 * 3000;
});

test.after(() => {
  console.log(`UTM X/Y texts with the 15th digit one off: ${lastDigitOff} of ${gridTexts} points' texts, ` +
    `${csvOff} of ${csvTexts} in the CSV file`);
});

// The texts where the native standard library's conversions and the WebAssembly build's
// snprintf/strtod could part: halfway cases, long digit strings, exponents, subnormals.
test("number fields and angle texts read and written as the native core does", () => {
  const cases = [
    ["0.1", 0.1],
    ["3762156.103103933", 3762156.103103933],
    ["2.5e-3", 0.0025],
    ["1e400", Infinity],
    ["4.9406564584124654e-324", 5e-324],
    ["9007199254740993", 9007199254740992],
  ];
  for (const [text, value] of cases) assert.strictEqual(core.fieldNumber(text), value, text);
  assert.strictEqual(core.fieldNumber("1e-400"), null);
  assert.strictEqual(core.formatNumber(1e15, 15), "1e+15");
  assert.strictEqual(core.formatNumber(0.00001, 15), "1e-05");
  assert.strictEqual(core.formatAngle(DMS, 34.19999694824219), "34,11,60.0");
  assert.strictEqual(core.formatAngle(DMS, 0.5), "0,30,-0.0");
  assert.strictEqual(core.readAngle(DMS, "34,12,33.55"), 34.209320068359375);
  assert.strictEqual(core.readAngle(DECIMAL, "34.123456789"), 34.12345504760742);
});

// ---- the exact engine, the page's default ----

// The shared table of GeographicLib's results, within its tolerances: forward with convergence
// and scale in the row's zone, and back again.
test("the exact engine against the table of GeographicLib's results", () => {
  const lines = fs.readFileSync(path.join(root, "tests", "data", "exact_points.tsv"), "utf8").split("\n");
  const rows = lines.filter((line) => line && !line.startsWith("#")).map((line) => line.split("\t"));
  const header = rows.shift();
  const col = (row, name) => row[header.indexOf(name)];
  assert.ok(rows.length > 0);
  for (const row of rows) {
    const name = col(row, "name");
    const [lat, lon] = [Number(col(row, "lat")), Number(col(row, "lon"))];
    const [easting, northing] = [Number(col(row, "easting")), Number(col(row, "northing"))];
    assert.ok(core.setup(Number(col(row, "spheroid")), col(row, "zone")), name);
    const grid = core.exactToGrid(lat, lon);
    assert.ok(Array.isArray(grid), `${name}: ${JSON.stringify(grid)}`);
    assert.ok(Math.abs(grid[0] - easting) <= 1e-6 && Math.abs(grid[1] - northing) <= 1e-6, `${name}: ${grid}`);
    assert.ok(Math.abs(grid[2] - Number(col(row, "convergence"))) <= 1e-9, `${name}: convergence ${grid[2]}`);
    assert.ok(Math.abs(grid[3] - Number(col(row, "scale"))) <= 1e-9, `${name}: scale ${grid[3]}`);
    const back = core.exactToAngles(easting, northing);
    assert.ok(Array.isArray(back), `${name}: ${JSON.stringify(back)}`);
    assert.ok(Math.abs(back[0] - lat) <= 1e-9 && Math.abs(back[1] - lon) <= 1e-9, `${name}: ${back}`);
  }
});

// The exact engine's texts against projkit-cli's default (exact) on random points in each
// point's own zone. The WebAssembly build's libm rounds a last bit otherwise than glibc now and
// then; a 15th significant digit one off is allowed and counted (docs/page.md gives the rate).
let exactOff = 0;
let exactTexts = 0;
test("the exact engine's texts are projkit-cli's (but for a counted 15th digit)", () => {
  const random = generator(5000);
  for (const spheroid of [0, 4, 6]) {
    const lines = [];
    const expected = [];
    for (let i = 0; i < POINTS; ++i) {
      const lat = between(random, -79.99, 83.99).toFixed(7);
      const lon = between(random, -179.99, 179.99).toFixed(7);
      lines.push(`${lat} ${lon}`);
      const zone = core.findZoneOf(Number(lat), Number(lon));
      core.setup(spheroid, zone);
      const [x, y] = core.exactToGrid(Number(lat), Number(lon));
      expected.push(`${zone} ${core.formatNumber(x, 15)} ${core.formatNumber(y, 15)}`);
    }
    const got = execFileSync(cli, ["-e", String(spheroid)], { input: lines.join("\n") + "\n" })
      .toString("utf8")
      .split("\n");
    for (let i = 0; i < POINTS; ++i) {
      const where = `spheroid ${spheroid}, "${lines[i]}": page "${expected[i]}", projkit-cli "${got[i]}"`;
      const [zone, x, y] = expected[i].split(" ");
      const [toolZone, toolX, toolY] = got[i].split(" ");
      assert.strictEqual(zone, toolZone, where);
      assert.ok(sameMetres(x, toolX) && sameMetres(y, toolY), where);
      exactTexts += 2;
      exactOff += (x !== toolX) + (y !== toolY);
    }
  }
  // and back: the inverse's angles at 7 decimals, as the form shows them
  const random2 = generator(5001);
  const lines = [];
  const expected = [];
  for (let i = 0; i < POINTS; ++i) {
    const zone = `${1 + Math.floor(random2() * 60)}T`;
    const x = between(random2, 200000, 800000).toFixed(3);
    const y = between(random2, 4500000, 5300000).toFixed(3);
    lines.push(`${zone} ${x} ${y}`);
    core.setup(6, zone);
    const [lat, lon] = core.exactToAngles(Number(x), Number(y));
    expected.push(`${core.formatExactAngle(false, lat, 7)} ${core.formatExactAngle(false, lon, 7)}`);
  }
  const got = execFileSync(cli, ["-e", "6", "-i", "-p", "7"], { input: lines.join("\n") + "\n" })
    .toString("utf8")
    .split("\n");
  for (let i = 0; i < POINTS; ++i) assert.strictEqual(expected[i], got[i], `"${lines[i]}"`);
});

test("CSV files with the exact engine: projkit-cli --csv's bytes, convergence and scale included", () => {
  const random = generator(6000);
  const bytes = csvFile(random, 2000, DECIMAL);
  for (const [options, args] of [
    [{ direction: 0, precision: 3, convergence: true }, ["-p", "3", "--convergence"]],
    [{ direction: 0, precision: 4 }, ["-p", "4"]],
  ]) {
    const page = convertInModule(bytes, { dms: false, spheroid: 6, zone: "", ...options });
    const run = require("child_process").spawnSync(cli, ["--csv", "-e", "6", ...args], { input: bytes, maxBuffer: 1 << 28 });
    assert.ok(page.equals(run.stdout), args.join(" "));
  }
});

test.after(() => {
  console.log(`exact engine: UTM X/Y texts with the 15th digit one off: ${exactOff} of ${exactTexts}`);
});
