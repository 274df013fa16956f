"use strict";
// Converts a CSV file in the page's worker, with the same code as projkit-cli --csv (the core's
// batch conversion in projkit.wasm): the file is read in pieces from the user's disk, converted
// and handed back to the page as a Blob. Nothing is sent anywhere. The page ends the worker to
// cancel. The page starts it from its own copy of core.js and this file, and hands it the
// compiled module, so that a file converts offline once the page is loaded.
if (typeof ProjkitCore === "undefined") importScripts("core.js");

const PIECE = 4 << 20; // bytes read from the file at a time

async function convert(module, file, options) {
  const c = await ProjkitCore.loadCore(module);
  const started = performance.now();
  const run = c.csvStart(options);
  // Each piece's answers become a Blob at once: copied once out of the core's memory, and
  // held by the browser rather than by the worker while the rest is converted.
  const parts = [];
  const take = (view) => parts.push(new Blob([view]));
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
