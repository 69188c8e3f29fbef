// The README's pictures of the match controls on a phone, upright and sideways, taken from the web build as
// a player sees it (not a test; run by hand after a change to the HUD, the banners, the guide or the cards):
//
//   node web/tests/take_screenshots.mjs --url http://localhost:8080/ --out docs/screenshots
//
// (--only menu,spot,batting,out,match takes some of the pictures; --orientations phone one side of them).
// It plays by touch as the browser tests do (web/tests/touch_player.mjs) and photographs each moment when it
// comes: the pitching spot being placed, a boundary and a wicket announced, the first-match guide, the
// settings panel, the card after an over, the innings break and the mode cards in Tamil.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { PHONE, collectWelcomeGift, launchBrowser } from "./support.mjs";
import { TouchPlayer, sleep } from "./touch_player.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const siteUrl = option("--url", "http://localhost:8080/");
const outDir = option("--out", "docs/screenshots");
const only = option("--only", "");
const sides = option("--orientations", "phone,sideways").split(",");
mkdirSync(outDir, { recursive: true });

const SIDEWAYS = { ...PHONE, viewport: { width: 844, height: 390 } };
const ORIENTATIONS = [["phone", PHONE], ["sideways", SIDEWAYS]];

const active = (page, path) => page.evaluate((p) => window.cricketDebug.widgetActive(p), path);
const text = (page, path) => page.evaluate((p) => window.cricketDebug.widgetText(p), path);

async function waitFor(page, predicate, timeout, what) {
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    if (await predicate()) return true;
    await sleep(100);
  }
  console.warn(`not seen within ${timeout / 1000} s: ${what}`);
  return false;
}

async function open(browser, device, query = "") {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  await page.goto(siteUrl + query);
  await page.waitForFunction(() => window.cricketDebug && window.cricketDebug.frameCount() > 0, null,
                             { timeout: 30000 });
  return { context, page };
}

async function shoot(page, name, orientation) {
  const path = join(outDir, `${name}-${orientation}.png`);
  await page.screenshot({ path });
  console.log(`wrote ${path}`);
}

async function tapWidget(page, path) {
  const rect = await page.evaluate((p) => window.cricketDebug.widgetRect(p), path);
  if (rect) await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// The title page's settings panel, and the mode cards in Tamil.
async function menuPictures(browser, orientation, device) {
  const { context, page } = await open(browser, device);
  await waitFor(page, () => active(page, "MainMenu/Play"), 20000, "the title page");
  await collectWelcomeGift(page);
  await tapWidget(page, "MainMenu/SettingsButton");
  if (await waitFor(page, () => active(page, "MainMenu/Settings"), 5000, "the settings panel")) {
    await sleep(600);
    await shoot(page, "settings", orientation);
  }
  await context.close();

  const tamil = await open(browser, device);
  await waitFor(tamil.page, () => active(tamil.page, "MainMenu/Play"), 20000, "the title page");
  await collectWelcomeGift(tamil.page);
  await tapWidget(tamil.page, "MainMenu/LanguageButton");
  await sleep(500);
  await tapWidget(tamil.page, "MainMenu/LanguagePicker/Card/Languages/TA");
  await tapWidget(tamil.page, "MainMenu/LanguagePicker/Card/OK");
  await sleep(800);
  await tapWidget(tamil.page, "MainMenu/Play");
  if (await waitFor(tamil.page, () => active(tamil.page, "MainMenu/Modes"), 5000, "the mode cards")) {
    await sleep(800);
    await shoot(tamil.page, "modes-tamil", orientation);
  }
  await tamil.context.close();
}

// The spot held on the pitch during the player's run-up (the page's own staged moment).
async function spotPicture(browser, orientation, device) {
  const { context, page } = await open(browser, device, "?stage=bowling");
  const held = await waitFor(page, async () => {
    const b = await page.evaluate(() => window.cricketDebug.bowling());
    return b && b.userBowls && b.action === 2;
  }, 60000, "the player's run-up");
  if (held) {
    await sleep(1500);
    await shoot(page, "pitching-spot", orientation);
  }
  await context.close();
}

// The batting controls just after a swipe, its grade over the stopped needle (the page's staged moment).
async function battingPicture(browser, orientation, device) {
  const { context, page } = await open(browser, device, "?stage=batting");
  const graded = await waitFor(page, async () => {
    const b = await page.evaluate(() => window.cricketDebug.batting());
    return b && b.userBats && b.moment && b.action >= 3;
  }, 60000, "the staged swipe");
  if (graded) {
    await sleep(1200);
    await shoot(page, "hud-batting", orientation);
  }
  await context.close();
}

// A wicket: the staged catch, photographed when its banner goes up.
async function outPicture(browser, orientation, device) {
  const { context, page } = await open(browser, device, "?stage=catch");
  const seen = await waitFor(page, async () => (await active(page, "MatchBanners/Banner")) &&
                                            (await text(page, "MatchBanners/Banner/Title")) === "OUT",
                             90000, "the OUT banner");
  if (seen) {
    await sleep(400);
    await shoot(page, "banner-out", orientation);
  }
  await context.close();
}

// A quick match on easy played by touch: the guide's six cards (batting, then bowling after the innings break),
// the first boundary's banner, the card after the first over and the innings break.
async function matchPictures(browser, orientation, device) {
  const { context, page } = await open(browser, device, "?quickmatch=1&easy=1");
  const cdp = await context.newCDPSession(page);
  const player = new TouchPlayer(page, cdp);
  // The batting cards come at the first ball, the bowling ones when the player's side takes the field.
  const wanted = new Set(["guide", "boundary", "after-over", "innings-break"]);
  const guideTitles = new Set();
  const deadline = Date.now() + 20 * 60000;
  while (wanted.size > 0 && Date.now() < deadline) {
    const s = await player.read();
    if (s.card) {
      // Each card is photographed the first time it shows, then turned over as the player would.
      await sleep(500);
      if (s.card === "MatchGuide") {
        const title = await text(page, "MatchGuide/Card/Title");
        if (!guideTitles.has(title)) {
          guideTitles.add(title);
          await shoot(page, `guide-${guideTitles.size}`, orientation);
        }
        if (guideTitles.size >= 6) wanted.delete("guide");
      } else if (s.card === "MatchCards/AfterOverSummary/Continue" && wanted.has("after-over")) {
        await shoot(page, "after-over", orientation);
        wanted.delete("after-over");
      } else if (s.card === "TargetScreen/Card/Continue" && wanted.has("innings-break")) {
        await shoot(page, "innings-break", orientation);
        wanted.delete("innings-break");
      }
      await player.tapWidget(s.card);
      await sleep(300);
      continue;
    }
    if (["FOUR", "SIX"].includes(s.banner) && wanted.has("boundary")) {
      await sleep(300);
      await shoot(page, "banner-boundary", orientation);
      wanted.delete("boundary");
    }
    await player.step(s);
  }
  if (wanted.size) console.warn(`${orientation}: not photographed: ${[...wanted].join(", ")}`);
  await context.close();
}

const browser = await launchBrowser();
try {
  for (const [orientation, device] of ORIENTATIONS.filter(([name]) => sides.includes(name))) {
    const jobs = { menu: menuPictures, spot: spotPicture, batting: battingPicture, out: outPicture,
                   match: matchPictures };
    await Promise.all(Object.entries(jobs)
                        .filter(([name]) => !only || only.split(",").includes(name))
                        .map(([, job]) => job(browser, orientation, device)));
  }
} finally {
  await browser.close();
}
