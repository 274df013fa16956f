"use strict";
// make bench, the page's figures (scripts/bench-web): the first Convert's answer time in
// Debian's chromium, and, when the page converts files, a CSV file converted in the page
// against projkit-cli --csv. Prints; asserts nothing.
const path = require("path");
const browser = require("./browser");

const root = path.join(__dirname, "..", "..");
const webDir = process.env.PROJKIT_WEB || path.join(root, "build-web");
const LOADS = 7;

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
  } finally {
    await session.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
