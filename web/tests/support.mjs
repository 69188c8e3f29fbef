// What the browser tests share: Debian's Chromium started once per test file through playwright-core, the
// phone the pages are played on, and the look-ups of the game's widgets through window.cricketDebug.
import { after, before } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chromium } from "playwright-core";

export const siteUrl = process.env.CRICKET_WEB_URL;
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

function chromiumPath() {
  if (process.env.CHROMIUM_PATH) return process.env.CHROMIUM_PATH;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {
      // try the next name
    }
  }
  throw new Error("no Chromium found: install Debian's chromium or set CHROMIUM_PATH");
}

// Debian's Chromium with software GL, as every check and the screenshot tool run it.
export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--no-first-run",
           "--disable-background-networking", "--disable-component-update",
           "--autoplay-policy=user-gesture-required"],
  });
}

// Starts the browser before the file's tests and closes it after them; the returned function gives it.
export function useBrowser() {
  let browser;
  before(async () => {
    assert.ok(siteUrl, "CRICKET_WEB_URL must name the served site");
    browser = await launchBrowser();
  });
  after(async () => {
    if (browser) await browser.close();
  });
  return () => browser;
}

export const active = (page, path) => page.evaluate((p) => window.cricketDebug.widgetActive(p), path);

export async function waitActive(page, path, timeout = 10000) {
  await page.waitForFunction((p) => window.cricketDebug.widgetActive(p) === true, path, { timeout });
}

// The widget's centre in CSS pixels, after checking that it lies on the page's screen.
export async function centreOf(page, path) {
  const rect = await page.evaluate((p) => window.cricketDebug.widgetRect(p), path);
  assert.ok(rect, `${path} is in the widget tree`);
  const screen = page.viewportSize();
  assert.ok(rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= screen.width &&
              rect.y + rect.height <= screen.height,
            `${path} is on the screen: ${JSON.stringify(rect)}`);
  return { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 };
}

// A finger's tap on the widget, once it is shown.
export async function tap(page, path) {
  await waitActive(page, path);
  const { x, y } = await centreOf(page, path);
  await page.touchscreen.tap(x, y);
}

// A fresh browser profile is a new player: the welcome card covers the menu (from the frame after the menu
// opens) until its gift is collected.
export async function collectWelcomeGift(page) {
  const shown = await page
    .waitForFunction(() => window.cricketDebug.widgetActive("MainMenu/Welcome"), null, { timeout: 3000 })
    .then(() => true, () => false);
  if (!shown) return;
  await tap(page, "MainMenu/Welcome/Card/Collect");
  await page.waitForFunction(() => window.cricketDebug.widgetActive("MainMenu/Welcome") === false, null,
                             { timeout: 5000 });
}

// A new page of the game at `query` (say "?quickmatch=1") on a fresh phone: `problems` collects the page's
// errors and console errors.
export async function openPage(browser, query = "", device = PHONE) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console error: ${m.text()}`);
  });
  await page.goto(siteUrl + query);
  return { context, page, problems };
}

// A new phone's page of the game, on its main menu with the welcome gift collected.
export async function openPhoneGame(browser, device = PHONE) {
  const opened = await openPage(browser, "", device);
  await opened.page.waitForFunction(() => window.cricketDebug && window.cricketDebug.widgetActive("MainMenu/Play"),
                                    null, { timeout: 20000 });
  await collectWelcomeGift(opened.page);
  return opened;
}

// A quick match opened from the page's address, once its ground shows (the strip or the first cards).
export async function openQuickMatch(browser, query = "?quickmatch=1") {
  const opened = await openPage(browser, query);
  await opened.page.waitForFunction(() => window.cricketDebug &&
                                          (window.cricketDebug.widgetActive("MatchStrip/Scoreboard") ||
                                           window.cricketDebug.widgetActive("MatchCards")), null, { timeout: 30000 });
  return opened;
}

// A finger dragged up the screen in a few moves (the toss reads the whole drag when it is lifted).
export async function swipeUp(cdp, x, fromY, toY) {
  const point = (y) => [{ x, y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(fromY) });
  for (let i = 1; i <= 6; ++i) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(fromY + ((toY - fromY) * i) / 6) });
    await new Promise((r) => setTimeout(r, 30));
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}
