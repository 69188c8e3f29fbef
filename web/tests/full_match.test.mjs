// A whole quick match on a phone, played by touch only, as a new player plays it: the welcome gift, the mode,
// the overs, the teams on "easy", the squads and the toss, then every delivery: bowling with the two meter
// taps and the pitching spot dragged to a chosen place (the ball must pitch there), batting with swipes timed
// to the needle. The match must announce what happened (at least one banner), reach its result and go back
// to the menu. Played once in English and once in Hindi, chosen with the title page's language picker.
//
//   CRICKET_WEB_URL   the served site
//   CHROMIUM_PATH     the browser (default: chromium on the PATH)
import { test } from "node:test";
import assert from "node:assert/strict";
import { PHONE, active, centreOf, openPhoneGame, swipeUp, tap, useBrowser, waitActive } from "./support.mjs";
import { TouchPlayer, sleep } from "./touch_player.mjs";

const browser = useBrowser();

const text = (page, path) => page.evaluate((p) => window.cricketDebug.widgetText(p), path);

// The pitching spot chosen for every delivery the player bowls: a good length, a little outside off stump.
const SPOT = { x: 0.25, z: 6.0 };
// The ball lands on the spot but for the drift of swing and turn across the pitch; along it, the bounce is
// seen in the frame that carries the ball past the spot, so the spot lies within that frame's travel.
const PITCH_REACH = { x: 0.6, z: 0.1 };
const pitchedOffTheSpot = ({ spot, pitched }) =>
  Math.abs(pitched.x - spot.x) > PITCH_REACH.x ||
  spot.z < Math.min(pitched.fromZ, pitched.z) - PITCH_REACH.z ||
  spot.z > Math.max(pitched.fromZ, pitched.z) + PITCH_REACH.z;

async function chooseLanguage(page, code) {
  await tap(page, "MainMenu/LanguageButton");
  await tap(page, `MainMenu/LanguagePicker/Card/Languages/${code}`);
  await tap(page, "MainMenu/LanguagePicker/Card/OK");
  await page.waitForFunction(() => !window.cricketDebug.widgetActive("MainMenu/LanguagePicker"), null,
                             { timeout: 5000 });
}

// From the title page to the ground: a quick match of the shortest length on "easy".
async function goToTheGround(page, cdp) {
  await tap(page, "MainMenu/Play");
  await tap(page, "MainMenu/Modes/Card/Tiles/QuickPlay");
  await tap(page, "MainMenu/EntryFees/Card/Options/Option0");
  await tap(page, "MainMenu/TeamSelection/Card/Difficulty/Easy");
  await tap(page, "MainMenu/TeamSelection/Card/Continue");
  await tap(page, "MainMenu/Squads/Continue");
  await waitActive(page, "MainMenu/Toss", 15000);
  const coin = await centreOf(page, "MainMenu/Toss/Coin");
  await swipeUp(cdp, coin.x, coin.y + 150, coin.y - 100);
  await tap(page, "MainMenu/Toss/Heads");
  await page.waitForFunction(() => window.cricketDebug.widgetActive("MainMenu/Toss/Bat") ||
                                   window.cricketDebug.widgetActive("MainMenu/Toss/Continue"), null, { timeout: 10000 });
  await tap(page, (await active(page, "MainMenu/Toss/Bat")) ? "MainMenu/Toss/Bat" : "MainMenu/Toss/Continue");
}

async function playWholeMatch(language) {
  // The phone's layout at one device pixel per CSS pixel: a whole match is long under software GL.
  const { context, page, problems } = await openPhoneGame(browser(), { ...PHONE, deviceScaleFactor: 1 });
  const cdp = await context.newCDPSession(page);
  // The wallet strip shows the gift just collected.
  await waitActive(page, "MainMenu/Wallet");
  if (language !== "EN") {
    const english = await text(page, "MainMenu/Play/Label");
    await chooseLanguage(page, language);
    // The title page is built again in the new language.
    await page.waitForFunction((before) => window.cricketDebug.widgetActive("MainMenu/Play") &&
                                           window.cricketDebug.widgetText("MainMenu/Play/Label") !== before,
                               english, { timeout: 15000 });
  }
  await goToTheGround(page, cdp);

  const player = new TouchPlayer(page, cdp, { spot: SPOT });
  // A slow machine (two cores, software GL) plays a ball in half a minute or more.
  const deadline = Date.now() + 40 * 60000;
  let s;
  let nextNote = Date.now() + 60000;
  do {
    assert.ok(Date.now() < deadline, `the match did not finish: ${player.grades.size} balls batted, ` +
                                     `${player.bowled.size} bowled`);
    s = await player.step();
    // A line now and then, so that a slow run shows where it is.
    if (Date.now() >= nextNote) {
      nextNote = Date.now() + 60000;
      console.log(`${language}: ${await text(page, "MatchStrip/Scoreboard/Score")} in ` +
                  `${await text(page, "MatchStrip/Scoreboard/Overs")}; batted ${player.grades.size}, ` +
                  `bowled ${player.bowled.size}`);
    }
  } while (!s.gameOver);

  // The result, its pages turned by touch, and back to the title page.
  const status = await text(page, "GameOver/Card/Page1/Banner/Status");
  assert.ok(status.length > 0, "the result page names the result");
  for (let i = 0; i < 8 && (await active(page, "GameOver")); ++i) {
    await tap(page, "GameOver/Card/Buttons/Next");
    await sleep(400);
  }
  await waitActive(page, "MainMenu/Play", 30000);

  const bowled = [...player.bowled.values()].filter((b) => b.spot && b.pitched);
  const misses = bowled.filter(pitchedOffTheSpot);
  const onTarget = bowled.filter((b) => Math.abs(b.spot.x - SPOT.x) < 0.1 && Math.abs(b.spot.z - SPOT.z) < 0.2);
  console.log(`${language}: ${status}; batted ${player.grades.size} balls, ` +
              `${Math.round(player.perfectShare() * 100)} % Perfect; bowled ${player.bowled.size}, ` +
              `${onTarget.length} with the spot where it was dragged, ${misses.length} pitched off it; ` +
              `banners ${[...player.banners].join(", ")}`);
  assert.ok(player.grades.size >= 6, "the player batted");
  assert.ok(player.perfectShare() >= 0.6, "swipes timed to the needle are mostly Perfect on easy");
  // A short chase can end within an over: a few deliveries are enough to see the spot obeyed.
  assert.ok(bowled.length >= 3, "the player bowled");
  assert.ok(onTarget.length >= bowled.length * 0.8, "the spot goes where the finger drags it");
  assert.deepEqual(misses, [], "every ball pitches on its spot");
  assert.ok(player.banners.size >= 1, "at least one ball was announced");
  assert.deepEqual(problems, [], "the page reported problems");
  await context.close();
}

test("phone, by touch only: a whole quick match on easy, in English", async () => {
  await playWholeMatch("EN");
});

test("phone, by touch only: a whole quick match on easy, in Hindi", async () => {
  await playWholeMatch("HI");
});
