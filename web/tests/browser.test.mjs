// Browser tests of the web build: Debian's Chromium, driven by playwright-core, plays the page as a phone
// would (390 x 844, touch). Every test fails on a page error or a console error it did not expect.
//
//   CRICKET_WEB_URL   the served site (scripts/test serves build/web/site on a free loopback port)
//   CRICKET_WEB_SITE  the site's folder, for the size figures (default: build/web/site)
//   CHROMIUM_PATH     the browser (default: chromium on the PATH)
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants as zlibConstants, gzipSync } from "node:zlib";
import { PHONE, collectWelcomeGift, siteUrl, tap, useBrowser } from "./support.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const siteDir = resolve(process.env.CRICKET_WEB_SITE || join(here, "..", "..", "build", "web", "site"));
const MB = 1024 * 1024;
const LANDSCAPE = { ...PHONE, viewport: { width: 844, height: 390 } };

const browser = useBrowser();

// A page of the game whose errors are collected; `expected` lists console errors a test provokes on purpose.
async function openGame(context, expected = [], { collectGift = true } = {}) {
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => {
    if (m.type() !== "error") return;
    if (expected.some((pattern) => pattern.test(m.text()))) return;
    problems.push(`console error: ${m.text()}`);
  });
  page.problems = problems;
  await page.goto(siteUrl);
  await waitForMenu(page);
  if (collectGift) await collectWelcomeGift(page);
  return page;
}


async function waitForMenu(page) {
  await page.waitForFunction(() => window.cricketDebug && window.cricketDebug.widgetActive("MainMenu/Play"),
                             null, { timeout: 20000 });
}

function assertClean(page) {
  assert.deepEqual(page.problems, [], "the page reported problems");
}

async function rectOf(page, path) {
  const rect = await page.evaluate((p) => window.cricketDebug.widgetRect(p), path);
  assert.ok(rect, `${path} is in the widget tree`);
  return rect;
}

async function tapWidget(page, path) {
  const rect = await rectOf(page, path);
  await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

function active(page, path) {
  return page.evaluate((p) => window.cricketDebug.widgetActive(p), path);
}

async function waitActive(page, path, wanted) {
  await page.waitForFunction(([p, w]) => window.cricketDebug.widgetActive(p) === w, [path, wanted],
                             { timeout: 5000 });
}

describe("the page on a phone", () => {
  test("portrait: the first frame, a tap on Play opens the modes, the browser's back closes them", async () => {
    const context = await browser().newContext(PHONE);
    const page = await openGame(context, [], { collectGift: false });
    const timing = await page.evaluate(() => window.cricketTiming);
    assert.ok(timing.firstFrameMs > 0, "a first frame was drawn");
    console.log(`time from page load to first frame: ${timing.firstFrameMs.toFixed(0)} ms (goal: under 2000 ms)`);

    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { width: c.width, height: c.height, scrollable: document.scrollingElement.scrollHeight > innerHeight };
    });
    assert.deepEqual(canvas, { width: 780, height: 1688, scrollable: false }, "the canvas fills the phone at 2x");

    const play = await rectOf(page, "MainMenu/Play");
    assert.ok(play.x >= 0 && play.y >= 0 && play.x + play.width <= 390 && play.y + play.height <= 844,
              "Play is on the screen");
    assert.equal(await active(page, "MainMenu/Modes"), false);
    // Sound waits for the player's first touch: no audio context before it.
    assert.equal(await page.evaluate(() => window.Module.cricketAudio.ctx), null);
    await collectWelcomeGift(page);
    await tapWidget(page, "MainMenu/Play");
    await waitActive(page, "MainMenu/Modes", true);
    // The tap woke the sound, and the mode page's click sound went to it.
    await page.waitForFunction(() => window.Module.cricketAudio.ctx.state === "running");
    await tapWidget(page, "MainMenu/Modes/Back");
    await waitActive(page, "MainMenu/Modes", false);
    await page.waitForFunction(() => window.Module.cricketAudio.next > 1);
    await tapWidget(page, "MainMenu/Play");
    await waitActive(page, "MainMenu/Modes", true);

    await page.goBack();
    await waitActive(page, "MainMenu/Modes", false);
    assert.equal(new URL(page.url()).pathname, new URL(siteUrl).pathname, "back stayed on the game's page");

    // The page's own Back button does the same, by touch, after opening the modes again.
    await tapWidget(page, "MainMenu/Play");
    await waitActive(page, "MainMenu/Modes", true);
    await tapWidget(page, "MainMenu/Modes/Back");
    await waitActive(page, "MainMenu/Modes", false);
    assertClean(page);
    await context.close();
  });

  test("landscape, and turning the phone: the menu fits and Play still answers", async () => {
    const context = await browser().newContext(LANDSCAPE);
    const page = await openGame(context);
    let play = await rectOf(page, "MainMenu/Play");
    assert.ok(play.x + play.width <= 844 && play.y + play.height <= 390, "Play fits the landscape screen");
    await tapWidget(page, "MainMenu/Play");
    await waitActive(page, "MainMenu/Modes", true);
    await tapWidget(page, "MainMenu/Modes/Back");
    await waitActive(page, "MainMenu/Modes", false);

    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForFunction(() => document.getElementById("canvas").width === 780);
    await page.waitForFunction(() => window.cricketDebug.widgetRect("MainMenu/Play").y > 400);
    play = await rectOf(page, "MainMenu/Play");
    assert.ok(play.x + play.width <= 390 && play.y + play.height <= 844, "Play moved onto the portrait screen");
    await tapWidget(page, "MainMenu/Play");
    await waitActive(page, "MainMenu/Modes", true);
    assertClean(page);
    await context.close();
  });
});

describe("a browser that cannot run the game", () => {
  test("without WebGL 2 the page says why instead of failing silently", async () => {
    const context = await browser().newContext(PHONE);
    await context.addInitScript(() => {
      delete window.WebGL2RenderingContext;
    });
    const page = await context.newPage();
    const problems = [];
    page.on("pageerror", (e) => problems.push(e.message));
    await page.goto(siteUrl);
    await page.locator("#error").waitFor({ state: "visible" });
    assert.match(await page.locator("#error pre").textContent(), /needs WebGL 2/);
    assert.equal(await page.locator("#loading").isVisible(), false);
    assert.deepEqual(problems, []);
    await context.close();
  });
});

describe("drawing", () => {
  test("a text in a script whose face is not loaded yet fetches that face and is drawn again with it",
       async () => {
    const context = await browser().newContext(PHONE);
    const page = await openGame(context);
    const tamilFetched = () => performance.getEntriesByType("resource").some((e) => e.name.includes("NotoSansTamil"));
    assert.equal(await page.evaluate(tamilFetched), false, "no Tamil face before a Tamil text");
    const epoch = await page.evaluate(() => window.Module.cricketText.epoch);
    assert.equal(await page.evaluate(() => window.cricketDebug.setText("MainMenu/Tagline", "\u0b95\u0bbf\u0bb0\u0bbf\u0b95\u0bcd\u0b95\u0bc6\u0b9f\u0bcd")), true);
    await page.waitForFunction(tamilFetched);
    await page.waitForFunction((e) => window.Module.cricketText.epoch > e, epoch);
    const drawn = await page.evaluate(() => window.cricketDebug.framesDrawn());
    await page.waitForFunction((n) => window.cricketDebug.framesDrawn() > n + 2, drawn);
    assertClean(page);
    await context.close();
  });

  test("a lost WebGL context is waited out, and drawing and taps go on when it comes back", async () => {
    const context = await browser().newContext(PHONE);
    const page = await openGame(context);
    await page.evaluate(() => {
      window.lostContext = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
      window.lostContext.loseContext();
    });
    await page.waitForFunction(() => {
      const n = window.cricketDebug.framesDrawn();
      return new Promise((r) => setTimeout(() => r(window.cricketDebug.framesDrawn() === n), 200));
    });
    const frames = await page.evaluate(() => window.cricketDebug.frameCount());
    await page.waitForFunction((f) => window.cricketDebug.frameCount() > f + 5, frames);
    const drawn = await page.evaluate(() => window.cricketDebug.framesDrawn());
    await page.evaluate(() => window.lostContext.restoreContext());
    await page.waitForFunction((n) => window.cricketDebug.framesDrawn() > n + 5, drawn);
    await tapWidget(page, "MainMenu/Play");
    await waitActive(page, "MainMenu/Modes", true);
    assertClean(page);
    await context.close();
  });
});

describe("the stores in the browser", () => {
  test("a reload keeps both stores; the protected one is sealed, not readable in localStorage", async () => {
    const context = await browser().newContext(PHONE);
    let page = await openGame(context);
    const value = `coins-${Date.now()}`;
    await page.evaluate((v) => {
      window.cricketDebug.prefSet(false, "plainKey", v);
      window.cricketDebug.prefSet(true, "sealedKey", v);
    }, value);
    await page.waitForFunction(() => window.cricketDebug.prefSaved(false) && window.cricketDebug.prefSaved(true));
    const items = await page.evaluate(() => ({
      plain: localStorage.getItem("willow-cricket/check.json"),
      sealed: localStorage.getItem("willow-cricket/check.protected"),
    }));
    assert.ok(items.plain.includes(value), "the plain store is readable JSON text");
    assert.ok(JSON.parse(items.plain).string.plainKey === value);
    assert.match(items.sealed, /^WCPS-GCM1:[A-Za-z0-9+/=]+$/, "the protected store is sealed");
    assert.ok(!items.sealed.includes(value) && !items.sealed.includes("sealedKey"), "nothing of it in clear");
    assertClean(page);

    await page.reload();
    await waitForMenu(page);
    const read = await page.evaluate(() => ({
      plain: window.cricketDebug.prefGet(false, "plainKey"),
      sealed: window.cricketDebug.prefGet(true, "sealedKey"),
      readOnly: window.cricketDebug.stores().readOnly,
    }));
    assert.deepEqual(read, { plain: value, sealed: value, readOnly: false });

    // A sealed item changed by hand is set aside, never read as the store and never overwritten.
    await page.evaluate(() => {
      const item = localStorage.getItem("willow-cricket/check.protected");
      const flipped = item.slice(0, -6) + (item.slice(-6, -5) === "A" ? "B" : "A") + item.slice(-5);
      localStorage.setItem("willow-cricket/check.protected", flipped);
    });
    page.problems.length = 0;
    await page.reload();
    await waitForMenu(page);
    const afterDamage = await page.evaluate(() => ({
      sealed: window.cricketDebug.prefGet(true, "sealedKey"),
      aside: localStorage.getItem("willow-cricket/check.protected.damaged-1") !== null,
    }));
    assert.deepEqual(afterDamage, { sealed: "", aside: true });
    assertClean(page);
    await context.close();
  });

  test("a second tab of the game is read-only and says so; the first one goes on saving", async () => {
    const context = await browser().newContext(PHONE);
    const first = await openGame(context);
    const second = await openGame(context);
    const notice = second.locator("#notice");
    assert.equal(await notice.isVisible(), true);
    assert.match(await notice.textContent(), /already open in another tab/);
    // It covers neither the title nor the Play button of the menu.
    const box = await notice.boundingBox();
    for (const path of ["MainMenu/Card", "MainMenu/Play"]) {
      const rect = await second.evaluate((p) => window.cricketDebug.widgetRect(p), path);
      assert.ok(rect, path);
      assert.ok(box.y >= rect.y + rect.height || box.y + box.height <= rect.y,
                `the notice ${JSON.stringify(box)} keeps clear of ${path} ${JSON.stringify(rect)}`);
    }
    assert.equal(await second.evaluate(() => window.cricketDebug.stores().readOnly), true);
    assert.equal(await first.evaluate(() => window.cricketDebug.stores().readOnly), false);

    await second.evaluate(() => window.cricketDebug.prefSet(false, "tab", "second"));
    await second.waitForTimeout(100);
    assert.equal(await second.evaluate(() => window.cricketDebug.prefSaved(false)), false, "not saved");
    await first.evaluate(() => window.cricketDebug.prefSet(false, "tab", "first"));
    await first.waitForFunction(() => window.cricketDebug.prefSaved(false));
    const stored = await first.evaluate(() => JSON.parse(localStorage.getItem("willow-cricket/check.json")));
    assert.equal(stored.string.tab, "first");
    assertClean(first);
    assertClean(second);
    await context.close();
  });

  test("the second tab's notice is in the player's language and follows a change of it", async () => {
    // Line n of a text table is text n; the notice is text 784.
    const notice = (code) =>
      readFileSync(join(here, "..", "..", "resources", `Localization_${code}.txt`), "utf8").split("\n")[784];
    const context = await browser().newContext(PHONE);
    const first = await openGame(context);
    // The read-only tab cannot keep the new choice: it says so in its console.
    const second = await openGame(context, [/the plain store could not be written/]);
    const shown = second.locator("#notice");
    assert.equal(await shown.textContent(), notice("EN"));
    await tap(second, "MainMenu/LanguageButton");
    await tap(second, "MainMenu/LanguagePicker/Card/Languages/HI");
    await tap(second, "MainMenu/LanguagePicker/Card/OK");
    await second.waitForFunction((text) => document.getElementById("notice").textContent === text,
                                 notice("HI"), { timeout: 5000 });
    assert.equal(await shown.isVisible(), true);
    assertClean(first);
    assertClean(second);
    await context.close();
  });

  test("without Web Locks a heartbeat keeps one active tab; a closed tab lets the next one in", async () => {
    const context = await browser().newContext(PHONE);
    await context.addInitScript(() => {
      Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined, configurable: true });
    });
    const first = await openGame(context);
    const second = await openGame(context);
    assert.equal(await first.evaluate(() => window.cricketDebug.stores().readOnly), false);
    assert.equal(await second.evaluate(() => window.cricketDebug.stores().readOnly), true);
    assert.equal(await second.locator("#notice").isVisible(), true);
    await first.close();
    await second.reload();
    await waitForMenu(second);
    assert.equal(await second.evaluate(() => window.cricketDebug.stores().readOnly), false);
    assertClean(second);
    await context.close();
  });

  test("without Web Locks two tabs opened in the same moment never both take the stores", async () => {
    const context = await browser().newContext(PHONE);
    await context.addInitScript(() => {
      Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined, configurable: true });
    });
    const [first, second] = await Promise.all([openGame(context), openGame(context)]);
    const readOnly = await Promise.all([first, second].map((p) => p.evaluate(() => window.cricketDebug.stores().readOnly)));
    assert.deepEqual(readOnly.slice().sort(), [false, true]);
    await context.close();
  });

  test("without WebCrypto (plain http away from this machine) the protected store lives in memory only",
       async () => {
    const context = await browser().newContext(PHONE);
    await context.addInitScript(() => {
      Object.defineProperty(Crypto.prototype, "subtle", { get: () => undefined, configurable: true });
    });
    const page = await openGame(context, [/protected' cannot be opened/, /protected store could not be written/]);
    await page.evaluate(() => {
      window.cricketDebug.prefSet(true, "sealedKey", "kept in memory");
      window.cricketDebug.prefSet(false, "plainKey", "saved");
    });
    await page.waitForFunction(() => window.cricketDebug.prefSaved(false));
    const state = await page.evaluate(() => ({
      saved: window.cricketDebug.prefSaved(true),
      value: window.cricketDebug.prefGet(true, "sealedKey"),
      item: localStorage.getItem("willow-cricket/check.protected"),
    }));
    assert.deepEqual(state, { saved: false, value: "kept in memory", item: null });
    assertClean(page);
    await context.close();
  });

  test("a full quota is reported and never counted as saved; freeing space lets the next save through",
       async () => {
    const context = await browser().newContext(PHONE);
    const page = await openGame(context, [/storage is full/]);
    // Fills the origin's storage to the last kilobyte.
    const filled = await page.evaluate(() => {
      let n = 0;
      let name = "";
      for (let size = 256 * 1024; size >= 1024; size /= 2) {
        const chunk = "x".repeat(size);
        for (;;) {
          try {
            localStorage.setItem(`filler-${n++}`, chunk);
          } catch (e) {
            name = e.name;
            break;
          }
        }
      }
      return { n, name };
    });
    assert.equal(filled.name, "QuotaExceededError", "the filler reached the quota");
    await page.evaluate(() => {
      window.cricketDebug.prefSet(false, "big", "p".repeat(64 * 1024));
      window.cricketDebug.prefSet(true, "big", "s".repeat(64 * 1024));
    });
    await page.waitForFunction(() => document.getElementById("toast").textContent.includes("Storage is full"));
    await page.evaluate(() => window.cricketDebug.stores().settled());
    assert.equal(await page.evaluate(() => window.cricketDebug.prefSaved(false)), false);
    assert.equal(await page.evaluate(() => window.cricketDebug.prefSaved(true)), false);

    await page.evaluate(() => {
      for (const key of Object.keys(localStorage)) if (key.startsWith("filler-")) localStorage.removeItem(key);
    });
    await page.evaluate(() => window.cricketDebug.prefSync(false) && window.cricketDebug.prefSync(true));
    await page.waitForFunction(() => window.cricketDebug.prefSaved(false) && window.cricketDebug.prefSaved(true));
    assertClean(page);
    await context.close();
  });
});

describe("the game's HTTP client over fetch", () => {
  test("a GET of this site answers; a plain-http address elsewhere is refused before it is sent", async () => {
    const context = await browser().newContext(PHONE);
    const page = await openGame(context, [/Failed to load resource: the server responded with a status of 404/]);
    const answer = await page.evaluate((url) => window.cricketDebug.httpGet(url), new URL("index.html", siteUrl).href);
    assert.equal(answer.ok, true);
    assert.equal(answer.status, 200);
    assert.match(answer.text, /<!doctype html>/i);
    const missing = await page.evaluate((url) => window.cricketDebug.httpGet(url), new URL("missing", siteUrl).href);
    assert.deepEqual([missing.ok, missing.status, missing.error], [false, 404, "HTTP 404"]);
    const refused = await page.evaluate(() => window.cricketDebug.httpGet("http://example.invalid/settings.json"));
    assert.equal(refused.ok, false);
    assert.match(refused.error, /^address refused: /);
    assertClean(page);
    await context.close();
  });
});

describe("the build", () => {
  test("its size, raw and compressed (goal: at most 8 MB compressed)", () => {
    let raw = 0;
    let gzip = 0;
    let brotli = 0;
    const walk = (dir) => {
      for (const name of readdirSync(dir)) {
        const path = join(dir, name);
        if (statSync(path).isDirectory()) {
          walk(path);
          continue;
        }
        const bytes = readFileSync(path);
        raw += bytes.length;
        gzip += gzipSync(bytes, { level: 9 }).length;
        brotli += brotliCompressSync(bytes, { params: { [zlibConstants.BROTLI_PARAM_QUALITY]: 9 } }).length;
      }
    };
    walk(siteDir);
    const mb = (n) => (n / MB).toFixed(2);
    console.log(`web build size: ${mb(raw)} MB raw, ${mb(gzip)} MB gzip, ${mb(brotli)} MB brotli (${siteDir})`);
    assert.ok(gzip <= 8 * MB, "at most 8 MB compressed");
  });
});
