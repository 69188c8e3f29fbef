// The web build played by touch at phone size from the main menu to the first ball of a quick match: the
// mode page, the overs, team selection, the squads and the player editor, the toss and the ground's first
// cards. Debian's Chromium through playwright-core, as browser.test.mjs.
//
//   CRICKET_WEB_URL   the served site
//   CHROMIUM_PATH     the browser (default: chromium on the PATH)
import { test } from "node:test";
import assert from "node:assert/strict";
import { active, centreOf, openPhoneGame, swipeUp, tap, useBrowser, waitActive } from "./support.mjs";

const browser = useBrowser();

test("phone: Play, quick match, squads, editor and toss by touch, to the first ball", async () => {
  const { context, page, problems } = await openPhoneGame(browser());

  await tap(page, "MainMenu/Play");
  await tap(page, "MainMenu/Modes/Card/Tiles/QuickPlay");
  await tap(page, "MainMenu/EntryFees/Card/Options/Option0");
  await tap(page, "MainMenu/TeamSelection/Card/Continue");
  await waitActive(page, "MainMenu/Squads");
  // Both squads fit the upright screen, down to the last row.
  await centreOf(page, "MainMenu/Squads/Opponent/Row10");

  await tap(page, "MainMenu/Squads/MyTeam/Row3");
  await waitActive(page, "MainMenu/EditPlayer");
  await centreOf(page, "MainMenu/EditPlayer/Type4");
  await tap(page, "MainMenu/EditPlayer/Cancel");
  await waitActive(page, "MainMenu/Squads");

  await tap(page, "MainMenu/Squads/Continue");
  await waitActive(page, "MainMenu/Toss", 15000);
  const cdp = await context.newCDPSession(page);
  const coin = await centreOf(page, "MainMenu/Toss/Coin");
  await swipeUp(cdp, coin.x, coin.y + 150, coin.y - 100);
  await tap(page, "MainMenu/Toss/Heads");
  await page.waitForFunction(() => window.cricketDebug.widgetActive("MainMenu/Toss/Bat") ||
                                   window.cricketDebug.widgetActive("MainMenu/Toss/Continue"), null, { timeout: 10000 });
  await tap(page, (await active(page, "MainMenu/Toss/Bat")) ? "MainMenu/Toss/Bat" : "MainMenu/Toss/Continue");

  // The ground: the cards before the first ball are closed by touch until the strip shows its first ball.
  const deadline = Date.now() + 60000;
  while (!(await active(page, "MatchStrip/Scoreboard/Balls/Ball0"))) {
    assert.ok(Date.now() < deadline, "the first ball was never bowled");
    // The player's own deliveries wait for his two taps on the bowling meters.
    if (await active(page, "GroundHud/Bowling")) {
      const view = page.viewportSize();
      await page.touchscreen.tap(view.width / 2, view.height * 0.35);
    }
    // The first-match guide's cards are closed by a tap like the match cards.
    for (const card of ["MatchGuide", "MatchCards/AfterOverSummary/Continue", "MatchCards/BattingCard/Continue",
                        "MatchCards/BowlingCard/Continue"]) {
      if (await active(page, card)) {
        const rect = await page.evaluate((p) => window.cricketDebug.widgetRect(p), card);
        await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
        break;
      }
    }
    await new Promise((r) => setTimeout(r, 200));
  }
  assert.deepEqual(problems, [], "the page reported problems");
  await context.close();
});
