// A quick match on "easy" batted by finger swipes timed to the needle: the page's ball is read through
// window.cricketDebug.batting() (its z, its speed along the pitch and the page clock of that frame), the
// moment it will stand under the middle of the meter is worked out, and the finger is lifted then. The
// game grades a swipe at the time stamp of its touchend, so most of these swipes must be Perfect.
//
//   CRICKET_WEB_URL   the served site
//   CHROMIUM_PATH     the browser (default: chromium on the PATH)
import { test } from "node:test";
import assert from "node:assert/strict";
import { performance } from "node:perf_hooks";
import { PHONE, active, siteUrl, useBrowser } from "./support.mjs";

const browser = useBrowser();

const CARDS = ["MatchGuide", "MatchCards/AfterOverSummary/Continue", "MatchCards/BattingCard/Continue",
               "MatchCards/BowlingCard/Continue"];
const BALLS = 8;
const PERFECT = "539";

const sleep = (ms) => new Promise((r) => setTimeout(r, Math.max(0, ms)));

// When, on the page's clock, the ball reaches z = 0 (the middle of the meter) at its present speed.
const momentOfMiddle = (s) => s.atMs + ((0 - s.z) / s.speed) * 1000;

const send = (cdp, type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });

test("phone on easy: swipes let go with the needle in the middle are graded Perfect", async () => {
  const context = await browser().newContext(PHONE);
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console error: ${m.text()}`);
  });
  await page.goto(`${siteUrl}?quickmatch=1&easy=1`);
  await page.waitForFunction(() => window.cricketDebug &&
                                   (window.cricketDebug.widgetActive("MatchStrip/Scoreboard") ||
                                    window.cricketDebug.widgetActive("MatchCards")), null, { timeout: 30000 });
  const cdp = await context.newCDPSession(page);
  const screen = page.viewportSize();
  const from = { x: screen.width * 0.55, y: screen.height * 0.72 };
  const to = { x: screen.width * 0.3, y: screen.height * 0.45 };
  const at = (p) => [{ x: p.x, y: p.y, id: 7, radiusX: 4, radiusY: 4, force: 1 }];

  // The page's clock and ours both count from their own origin on the same system clock, so a page time
  // maps onto ours exactly; the browser dates a touch event when it receives it, however busy the page's
  // frame is, so the finger is lifted from here at the moment itself.
  const pageOrigin = await page.evaluate(() => performance.timeOrigin);
  const ourTime = (pageMs) => pageMs + pageOrigin - performance.timeOrigin;

  const grades = new Map(); // ball number -> the grade its swipe got
  let pressedBall = -1; // the finger went down during this ball's run-up
  let liftedBall = -1;
  let seen = null, aimed = 0, lifted = 0;
  const deadline = Date.now() + 600000;
  while (grades.size < BALLS) {
    assert.ok(Date.now() < deadline, `only ${grades.size} balls swiped in ten minutes`);
    let closed = false;
    for (const card of CARDS) {
      if (await active(page, card)) {
        const rect = await page.evaluate((p) => window.cricketDebug.widgetRect(p), card);
        await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
        closed = true;
        break;
      }
    }
    if (closed) {
      await sleep(300);
      continue;
    }
    const s = await page.evaluate(() => window.cricketDebug.batting());
    if (!s || !s.userBats) {
      await sleep(100);
      continue;
    }
    // A swipe the game never graded counts as tried and not Perfect.
    if (liftedBall >= 0 && s.ball !== liftedBall && !grades.has(liftedBall))
      grades.set(liftedBall, { grade: "none", meter: NaN, p: 0 });
    if (s.ball === liftedBall) {
      if (s.moment && !grades.has(s.ball)) {
        grades.set(s.ball, { grade: s.grade, meter: s.meter, p: s.perfect });
        console.log(`ball ${s.ball}: aimed ${aimed.toFixed(1)} lifted ${lifted.toFixed(1)} graded at ${s.momentMs.toFixed(1)}: ${s.grade} ${s.meter.toFixed(1)} from z ${seen.z.toFixed(2)} at ${seen.atMs.toFixed(1)} speed ${seen.speed.toFixed(2)}`);
      }
      await sleep(50);
      continue;
    }
    // The finger goes down during the run-up and is drawn across the glass; the game holds it until the
    // finger lifts (or the ball passes its read mark).
    if (s.action === 2 && pressedBall !== s.ball) {
      pressedBall = s.ball;
      await send(cdp, "touchStart", at(from));
      await send(cdp, "touchMove", at(to));
      continue;
    }
    if (s.action !== 3 || pressedBall !== s.ball || !s.released || !(s.speed > 0)) {
      await sleep(5);
      continue;
    }
    // It lifts when the ball is under the middle of the meter.
    liftedBall = s.ball;
    seen = s;
    aimed = momentOfMiddle(s);
    await sleep(ourTime(aimed) - performance.now());
    lifted = performance.now() - pageOrigin + performance.timeOrigin;
    await send(cdp, "touchEnd", []);
  }
  await context.close();

  const perfect = [...grades.values()].filter((g) => g.grade === PERFECT).length;
  const rate = perfect / grades.size;
  console.log(`swipe timing on easy: ${perfect} of ${grades.size} Perfect (${Math.round(rate * 100)} %); ` +
              [...grades.values()].map((g) => `${g.grade} at ${g.meter.toFixed(1)} (p ${g.p})`).join(", "));
  assert.ok(rate >= 0.8, `only ${perfect} of ${grades.size} swipes were Perfect`);
  assert.deepEqual(problems, [], "the page reported problems");
});
