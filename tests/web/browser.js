"use strict";
// Debian's chromium, headless, with a fresh profile, and the built page served on 127.0.0.1:
// what the page's tests and its benchmark run against.
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");
const { serve } = require("../../scripts/serve-web");

async function openBrowser(webDir) {
  const server = await serve(webDir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "projkit-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.PROJKIT_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--no-first-run",
    ],
    viewport: { width: 800, height: 640 },
    acceptDownloads: true,
  });
  return {
    url: server.url,
    context,
    async close() {
      await context.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The page at its first start: the settings are cleared from another page of the same origin,
// since the converter saves its own when it is left.
async function firstStart(page, url) {
  await page.goto(url + "no-such-page");
  await page.evaluate(() => localStorage.clear());
  await page.goto(url);
  await page.waitForSelector("body[data-ready]");
}

module.exports = { openBrowser, firstStart };
