// A quick match played by touch at phone size: the page opened with ?quickmatch=1 goes straight to the
// ground with the player's side batting, the cards between are closed by taps, and the deliveries are
// batted by finger swipes until the score moves. Debian's Chromium through playwright-core, as the other
// browser tests.
//
//   CRICKET_WEB_URL   the served site
//   CHROMIUM_PATH     the browser (default: chromium on the PATH)
import { test } from "node:test";
import assert from "node:assert/strict";
import { active, openQuickMatch, useBrowser } from "./support.mjs";

const browser = useBrowser();

// The first-match guide's cards come first and are closed by a tap as well.
const CARDS = ["MatchGuide", "MatchCards/AfterOverSummary/Continue", "MatchCards/BattingCard/Continue",
               "MatchCards/BowlingCard/Continue"];

const text = (page, path) => page.evaluate((p) => window.cricketDebug.widgetText(p), path);

// "2.3" overs is fifteen balls.
function ballsOf(overs) {
  const [whole, part] = String(overs || "0").split(".");
  return (parseInt(whole, 10) || 0) * 6 + (parseInt(part || "0", 10) || 0);
}

// A finger drawn quickly up the screen and across to the off side, as a player plays a drive.
async function swipe(cdp, from, to) {
  const at = (x, y) => [{ x, y, id: 7, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(from.x, from.y) });
  for (let i = 1; i <= 5; ++i) {
    await cdp.send("Input.dispatchTouchEvent", {
      type: "touchMove",
      touchPoints: at(from.x + ((to.x - from.x) * i) / 5, from.y + ((to.y - from.y) * i) / 5),
    });
    await new Promise((r) => setTimeout(r, 16));
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

test("phone: a quick match batted by swipes moves the score", async () => {
  const { context, page, problems } = await openQuickMatch(browser());
  const cdp = await context.newCDPSession(page);
  const screen = page.viewportSize();
  const from = { x: screen.width * 0.55, y: screen.height * 0.72 };
  const to = { x: screen.width * 0.3, y: screen.height * 0.45 };

  // A slow machine (two cores, software GL) plays a ball in half a minute or more, and a few dot balls in
  // a row are ordinary cricket: the limit is the thirty balls below, with a generous time to reach it.
  const deadline = Date.now() + 600000;
  let balls = 0;
  let score = "0/0";
  while (balls < 3 || score === "0/0") {
    assert.ok(Date.now() < deadline, `the score did not move: ${score} after ${balls} balls`);
    assert.ok(balls < 30, `thirty balls and the score is still ${score}`);
    let closed = false;
    for (const card of CARDS) {
      if (await active(page, card)) {
        const rect = await page.evaluate((p) => window.cricketDebug.widgetRect(p), card);
        await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
        closed = true;
        break;
      }
    }
    if (!closed) await swipe(cdp, from, to);
    await new Promise((r) => setTimeout(r, 700));
    if (await active(page, "MatchStrip/Scoreboard")) {
      score = await text(page, "MatchStrip/Scoreboard/Score");
      balls = ballsOf(await text(page, "MatchStrip/Scoreboard/Overs"));
    }
  }
  assert.ok(balls >= 3, "at least three deliveries were played");
  assert.notEqual(score, "0/0");
  assert.deepEqual(problems, [], "the page reported problems");
  await context.close();
});
