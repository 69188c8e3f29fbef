// Typing a player's name on a phone: the name field of the player editor brings up the phone's keyboard
// (a tap on the field lands on the page's text-entry element), what is typed reaches the game, the game's
// limit of twenty characters holds, and Done closes the keyboard. Debian's Chromium through playwright-core.
//
//   CRICKET_WEB_URL   the served site
//   CHROMIUM_PATH     the browser (default: chromium on the PATH)
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhoneGame, tap, useBrowser, waitActive } from "./support.mjs";

const browser = useBrowser();

// The game's own copy of the field's text, as it mirrors it onto the page's element.
const gameText = (page) => page.evaluate(() => document.getElementById("cricket-text-entry").dataset.text);
const focused = (page) =>
  page.evaluate(() => document.activeElement === document.getElementById("cricket-text-entry"));

async function waitGameText(page, expected) {
  await page.waitForFunction((want) => {
    const el = document.getElementById("cricket-text-entry");
    return el && el.dataset.text === want;
  }, expected, { timeout: 10000 });
}

test("phone: the name field opens the keyboard and takes typed text up to its limit", async () => {
  const { context, page, problems } = await openPhoneGame(browser());
  await tap(page, "MainMenu/Play");
  await tap(page, "MainMenu/Modes/Card/Tiles/QuickPlay");
  await tap(page, "MainMenu/EntryFees/Card/Options/Option0");
  await tap(page, "MainMenu/TeamSelection/Card/Continue");
  await waitActive(page, "MainMenu/Squads");
  await tap(page, "MainMenu/Squads/MyTeam/Row3");
  await waitActive(page, "MainMenu/EditPlayer");

  // The page's element lies over the field, and nothing types into it before the field is tapped.
  const field = await page.evaluate(() => window.cricketDebug.widgetRect("MainMenu/EditPlayer/NameField"));
  await page.waitForFunction(() => {
    const el = document.getElementById("cricket-text-entry");
    return el && el.style.display === "block";
  }, null, { timeout: 10000 });
  const box = await page.evaluate(() => {
    const r = document.getElementById("cricket-text-entry").getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  for (const key of ["x", "y", "width", "height"])
    assert.ok(Math.abs(box[key] - field[key]) < 1.5, `the element is over the field: ${JSON.stringify({ box, field })}`);
  assert.equal(await focused(page), false, "the keyboard opened before the field was tapped");
  const original = await gameText(page);
  assert.ok(original.length > 0, "the field shows the player's name");

  await tap(page, "MainMenu/EditPlayer/NameField");
  await page.waitForFunction(() => document.activeElement === document.getElementById("cricket-text-entry"),
                             null, { timeout: 5000 });
  for (let i = 0; i < [...original].length; ++i) await page.keyboard.press("Backspace");
  await waitGameText(page, "");
  await page.keyboard.type("Arjun Mehta");
  await waitGameText(page, "Arjun Mehta");
  // Past twenty characters the game cuts the name, and the element follows it.
  await page.keyboard.type(" Venkataraman");
  await waitGameText(page, "Arjun Mehta Venkatar");
  assert.equal(await page.evaluate(() => document.getElementById("cricket-text-entry").value), "Arjun Mehta Venkatar");

  // Done ends the entry and closes the keyboard; the name stays.
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.activeElement !== document.getElementById("cricket-text-entry"), null,
                             { timeout: 5000 });
  await page.keyboard.type("xyz");
  await new Promise((r) => setTimeout(r, 300));
  assert.equal(await gameText(page), "Arjun Mehta Venkatar", "keys after Done still reached the name");

  // Tapped again and then a tap elsewhere on the page ends it too.
  await tap(page, "MainMenu/EditPlayer/NameField");
  await page.waitForFunction(() => document.activeElement === document.getElementById("cricket-text-entry"),
                             null, { timeout: 5000 });
  await tap(page, "MainMenu/EditPlayer/Captain");
  await page.waitForFunction(() => document.activeElement !== document.getElementById("cricket-text-entry"), null,
                             { timeout: 5000 });

  // Saved, the squad page takes the name; the element goes with the editor.
  await tap(page, "MainMenu/EditPlayer/Save");
  await waitActive(page, "MainMenu/Squads");
  await page.waitForFunction(() => document.getElementById("cricket-text-entry").style.display === "none", null,
                             { timeout: 5000 });
  assert.deepEqual(problems, [], "the page reported problems");
  await context.close();
});
