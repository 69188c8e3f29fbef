// A quick match on "easy" batted by finger swipes timed to the needle: the page's ball is read through
// window.cricketDebug.batting() (its z, its speed along the pitch and the page clock of that frame), the
// moment it will stand under the middle of the meter is worked out, and the finger is lifted then
// (touch_player.mjs). The game grades a swipe at the time stamp of its touchend, so most of these swipes must
// be Perfect.
//
//   CRICKET_WEB_URL   the served site
//   CHROMIUM_PATH     the browser (default: chromium on the PATH)
import { test } from "node:test";
import assert from "node:assert/strict";
import { openQuickMatch, useBrowser } from "./support.mjs";
import { PERFECT, TouchPlayer } from "./touch_player.mjs";

const browser = useBrowser();

const BALLS = 8;

test("phone on easy: swipes let go with the needle in the middle are graded Perfect", async () => {
  const { context, page, problems } = await openQuickMatch(browser(), "?quickmatch=1&easy=1");
  const player = new TouchPlayer(page, await context.newCDPSession(page));
  const deadline = Date.now() + 600000;
  while (player.grades.size < BALLS) {
    assert.ok(Date.now() < deadline, `only ${player.grades.size} balls swiped in ten minutes`);
    await player.step();
  }
  await context.close();

  const grades = [...player.grades.values()];
  const perfect = grades.filter((g) => g.grade === PERFECT).length;
  console.log(`swipe timing on easy: ${perfect} of ${grades.length} Perfect; ` +
              grades.map((g) => `${g.grade} at ${g.meter.toFixed(1)} (p ${g.perfect})`).join(", "));
  assert.ok(perfect / grades.length >= 0.8, `only ${perfect} of ${grades.length} swipes were Perfect`);
  assert.deepEqual(problems, [], "the page reported problems");
});
