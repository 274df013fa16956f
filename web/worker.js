"use strict";
// Converts a CSV file in the page's worker, with the same code as projkit-cli --csv (the core's
// batch conversion in projkit.wasm): the file is read in pieces from the user's disk, converted
// and handed back to the page as a Blob. Nothing is sent anywhere. The page ends the worker to
// cancel. The page starts it from its own copy of core.js and this file, and hands it the
// compiled module, so that a file converts offline once the page is loaded.
if (typeof ProjkitCore === "undefined") importScripts("core.js");

const PIECE = 4 << 20; // bytes read from the file at a time

const SAMPLES = 3; // failing rows whose reasons the summary gives
const SAMPLE_BYTES = 1 << 20; // of the output, looked through for them

// The error column of an output line: its last field, unquoted.
function lastField(line, delimiter) {
  if (!line.endsWith('"')) return line.slice(line.lastIndexOf(delimiter) + 1);
  // a quoted field: its opening quote is the first quote after a delimiter from which the rest
  // holds only doubled quotes
  for (let at = line.indexOf(delimiter + '"'); at >= 0; at = line.indexOf(delimiter + '"', at + 1)) {
    const inner = line.slice(at + 2, -1);
    if (!inner.replace(/""/g, "").includes('"')) return inner.replace(/""/g, '"');
  }
  return "";
}

// The first failing rows of the output: line numbers and reasons.
function failingRows(text, delimiter) {
  const found = [];
  const lines = text.split("\n");
  lines.pop(); // cut at the end of the sample
  for (let i = 1; i < lines.length && found.length < SAMPLES; ++i) {
    const reason = lastField(lines[i].replace(/\r$/, ""), delimiter);
    if (reason !== "") found.push({ line: i + 1, reason });
  }
  return found;
}

async function convert(module, file, options) {
  const c = await ProjkitCore.loadCore(module);
  const started = performance.now();
  // The delimiter the header is separated by, when it does not hold the chosen one.
  const head = new Uint8Array(await file.slice(0, 64 << 10).arrayBuffer());
  const firstLine = new TextDecoder().decode(head).split(/\r?\n/)[0];
  const chosen = options.delimiter ?? ",";
  const delimiter = c.headerDelimiter(firstLine, chosen);
  options = { ...options, delimiter };
  const run = c.csvStart(options);
  // Each piece's answers become a Blob at once: copied once out of the core's memory, and
  // held by the browser rather than by the worker while the rest is converted. The start of
  // the answers is read for the summary's failing rows.
  const parts = [];
  let sample = "";
  const sampleDecoder = new TextDecoder();
  const take = (view) => {
    if (sample.length < SAMPLE_BYTES) sample += sampleDecoder.decode(view.subarray(0, SAMPLE_BYTES), { stream: true });
    parts.push(new Blob([view]));
  };
  let read = 0;
  let going = run.ok;
  let coreMs = 0; // of the time, the core's conversion
  while (going && read < file.size) {
    const piece = new Uint8Array(await file.slice(read, read + PIECE).arrayBuffer());
    read += piece.length;
    const fed = performance.now();
    going = c.csvFeed(piece, take);
    coreMs += performance.now() - fed;
    self.postMessage({ type: "progress", read, size: file.size });
  }
  const finished = performance.now();
  const result = c.csvFinish(take);
  coreMs += performance.now() - finished;
  self.postMessage({
    type: "done",
    blob: result.usageError ? null : new Blob(parts, { type: "text/csv" }),
    rows: result.rows,
    failedRows: result.failedRows,
    usageError: result.usageError,
    delimiter: delimiter !== chosen ? delimiter : null,
    failing: result.failedRows > 0 ? failingRows(sample, delimiter) : [],
    milliseconds: performance.now() - started,
    coreMs,
  });
}

self.onmessage = (event) => {
  const { module, file, options } = event.data;
  convert(module, file, options).catch((error) => {
    self.postMessage({ type: "failed", message: String(error) });
  });
};
