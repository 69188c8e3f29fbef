// A player's finger on the ground, for the browser tests that play whole deliveries by touch: it turns the
// cards and the first-match guide over with taps, bowls with two taps on the meters and drags the pitching
// spot to where it was asked, and bats with swipes let go when the needle stands in the middle of the meter.
// The page's state is read through window.cricketDebug (web/index.html); every action is a touch.
import { performance } from "node:perf_hooks";

export const CARDS = ["MatchGuide", "MatchCards/AfterOverSummary/Continue", "MatchCards/BattingCard/Continue",
                      "MatchCards/BowlingCard/Continue", "TargetScreen/Card/Continue"];

// Text number of the Perfect grade (the page reports the grade by its English text's number or its words).
export const PERFECT = "539";

export const sleep = (ms) => new Promise((r) => setTimeout(r, Math.max(0, ms)));

// How far the spot moves for a pixel of finger movement across and along the pitch (the ground's touch
// drag), and the drag's largest single step: a few moves, as a finger makes them.
const SPOT_PER_PIXEL = { x: 0.02, z: 0.06 };
const DRAG_STEPS = 6;

export class TouchPlayer {
  // `spot`: where the player's deliveries should pitch, {x, z} in the ground's frame.
  constructor(page, cdp, { spot = { x: 0.2, z: 6.0 } } = {}) {
    this.page = page;
    this.cdp = cdp;
    this.target = spot;
    this.grades = new Map();   // ball number -> {grade, meter, perfect}
    this.bowled = new Map();   // ball number -> {spot, pitched}
    this.banners = new Set();  // banner titles seen
    this.pressedBall = -1;
    this.liftedBall = -1;
    this.draggedBall = -1;
    this.lastTap = { key: "", at: 0 }; // the last meter tap: which ball and step, and when
    this.screen = page.viewportSize();
  }

  async touch(type, points) {
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  }

  point(x, y) {
    return [{ x, y, id: 7, radiusX: 4, radiusY: 4, force: 1 }];
  }

  async tapAt(x, y) {
    await this.page.touchscreen.tap(x, y);
  }

  async tapWidget(path) {
    const rect = await this.page.evaluate((p) => window.cricketDebug.widgetRect(p), path);
    if (!rect) return false;
    await this.tapAt(rect.x + rect.width / 2, rect.y + rect.height / 2);
    return true;
  }

  // Everything one step needs, read in one call to the page.
  async read() {
    return this.page.evaluate((cards) => {
      const d = window.cricketDebug;
      const banner = d.widgetActive("MatchBanners/Banner") ? d.widgetText("MatchBanners/Banner/Title") : "";
      return {
        card: cards.find((c) => d.widgetActive(c)) || null,
        gameOver: d.widgetActive("GameOver"),
        menu: d.widgetActive("MainMenu/Play"),
        bowlingHud: d.widgetActive("GroundHud/Bowling"),
        banner,
        bowling: d.bowling(),
        batting: d.batting(),
      };
    }, CARDS);
  }

  // One look at the page (or the look `seen` just taken) and at most one action; returns what was read.
  async step(seen = null) {
    const s = seen || (await this.read());
    if (s.banner) this.banners.add(s.banner);
    if (s.card) {
      await this.tapWidget(s.card);
      await sleep(250);
      return s;
    }
    if (s.gameOver || s.menu) return s;
    if (s.bowling && s.bowling.userBowls) {
      await this.bowl(s.bowling);
      return s;
    }
    if (s.batting && s.batting.userBats) {
      await this.bat(s.batting);
      return s;
    }
    await sleep(100);
    return s;
  }

  // ---- Bowling: two taps on the meters, then the spot dragged to the target before the bowler lets go.
  async bowl(b) {
    const record = this.bowled.get(b.ball) || { spot: null, pitched: null };
    this.bowled.set(b.ball, record);
    if (b.pitched && !record.pitched && record.spot)
      record.pitched = { x: b.pitchX, z: b.pitchZ, fromX: b.pitchFromX, fromZ: b.pitchFromZ };
    if (b.locked && !record.spot) record.spot = { x: b.spotX, z: b.spotZ };
    // A tap on the open ground, away from the HUD's buttons, locks the meter that runs; a tap the game did
    // not take (the meters not open yet) is made again a moment later.
    const key = `${b.ball}/${b.meterStep}`;
    if (b.action <= 1 && b.meterStep < 2 && (this.lastTap.key !== key || Date.now() - this.lastTap.at > 1500)) {
      this.lastTap = { key, at: Date.now() };
      await sleep(150 + 250 * Math.random());
      await this.tapAt(this.screen.width / 2, this.screen.height * 0.45);
      return;
    }
    if (b.canMove && !b.locked && this.draggedBall !== b.ball) {
      this.draggedBall = b.ball;
      await this.dragSpot(b);
      return;
    }
    await sleep(40);
  }

  // Drags the spot from where it stands to the target in one finger stroke. Which way a finger moves the
  // spot is read from the page: a first short move tells the signs.
  async dragSpot(b) {
    const from = { x: this.screen.width / 2, y: this.screen.height * 0.5 };
    await this.touch("touchStart", this.point(from.x, from.y));
    await this.touch("touchMove", this.point(from.x + 10, from.y + 10));
    await sleep(60);
    const probe = await this.page.evaluate(() => window.cricketDebug.bowling());
    const sx = Math.sign(probe.spotX - b.spotX) || 1;
    const sz = Math.sign(probe.spotZ - b.spotZ) || 1;
    const px = ((this.target.x - probe.spotX) / SPOT_PER_PIXEL.x) * sx;
    const pz = ((this.target.z - probe.spotZ) / SPOT_PER_PIXEL.z) * sz;
    let at = { x: from.x + 10, y: from.y + 10 };
    for (let i = 1; i <= DRAG_STEPS; ++i) {
      at = { x: from.x + 10 + (px * i) / DRAG_STEPS, y: from.y + 10 + (pz * i) / DRAG_STEPS };
      await this.touch("touchMove", this.point(at.x, at.y));
      await sleep(40);
    }
    await this.touch("touchEnd", []);
  }

  // ---- Batting: the finger goes down in the run-up and lifts when the ball stands under the middle of the
  // meter, on the page's own clock.
  async bat(s) {
    if (this.liftedBall >= 0 && s.ball !== this.liftedBall && !this.grades.has(this.liftedBall))
      this.grades.set(this.liftedBall, { grade: "none", meter: NaN, perfect: 0 });
    if (s.ball === this.liftedBall) {
      if (s.moment && !this.grades.has(s.ball))
        this.grades.set(s.ball, { grade: s.grade, meter: s.meter, perfect: s.perfect });
      await sleep(50);
      return;
    }
    const from = { x: this.screen.width * 0.55, y: this.screen.height * 0.72 };
    const to = { x: this.screen.width * 0.3, y: this.screen.height * 0.45 };
    if (s.action === 2 && this.pressedBall !== s.ball) {
      this.pressedBall = s.ball;
      await this.touch("touchStart", this.point(from.x, from.y));
      await this.touch("touchMove", this.point(to.x, to.y));
      return;
    }
    if (s.action !== 3 || this.pressedBall !== s.ball || !s.released || !(s.speed > 0)) {
      await sleep(5);
      return;
    }
    this.liftedBall = s.ball;
    if (this.pageOrigin === undefined) this.pageOrigin = await this.page.evaluate(() => performance.timeOrigin);
    // The page's clock and ours count from their own origins on the same system clock.
    const aimed = s.atMs + ((0 - s.z) / s.speed) * 1000;
    await sleep(aimed + this.pageOrigin - performance.timeOrigin - performance.now());
    await this.touch("touchEnd", []);
  }

  perfectShare() {
    const all = [...this.grades.values()];
    return all.length ? all.filter((g) => g.grade === PERFECT).length / all.length : 0;
  }
}
