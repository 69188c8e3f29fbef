// Frames per second of the web build on a phone-sized page, this checkout against another revision (or two
// sites already built), in Debian's Chromium with software WebGL:
//
//   node tools/web_fps.mjs --base HEAD~3 [--seconds 8] [--rounds 3] [--dpr 2] [--size 390x844]
//   node tools/web_fps.mjs --site-a build/web/site --site-b /some/other/site
//
// With --base it builds the web site of this checkout (build/web, the web preset) and of the revision, in a
// temporary git worktree with its own build folder that is removed afterwards. Both sites are served on
// loopback ports; each round opens a fresh page of each at "?quickmatch=1&stats=1", closes the cards before
// the first ball, and counts the page's animation frames over --seconds while the match plays. The builds
// take turns (A B, then B A, ...) so that the machine's other work weighs on both. The table gives each
// round's rate, the median, and the game's own averages of its 3D view from window.cricketFrameStats ("n/a"
// for a build that does not offer them), then the ratio of the medians.
//
// Other options: --query "?stage=bowling&stats=1" measures another moment; --uncapped lifts the browser's
// 60 frames per second cap (the rate then says how fast the frames could come); --screenshot PREFIX keeps a
// picture of each build's page at the end of its first round (PREFIX-a.png, PREFIX-b.png); --keep-builds
// leaves the temporary worktree for a look. CHROMIUM_PATH names the browser (default /usr/bin/chromium).
import { spawn, spawnSync, execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const require = createRequire(join(root, "web", "tests", "package.json"));

function usage(message) {
  if (message) console.error(`web_fps: ${message}`);
  console.error("usage: node tools/web_fps.mjs (--base REF | --site-a DIR --site-b DIR) [--seconds N] [--rounds R]\n" +
                "                            [--dpr D] [--size WxH] [--query Q] [--uncapped] [--screenshot PREFIX]\n" +
                "                            [--keep-builds]");
  process.exit(2);
}

function parseArgs(argv) {
  const o = { seconds: 8, rounds: 3, dpr: 2, width: 390, height: 844, query: "?quickmatch=1&stats=1",
              uncapped: false, keepBuilds: false };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) usage(`${arg} needs a value`);
      return argv[++i];
    };
    const number = (min) => {
      const n = Number(value());
      if (!Number.isFinite(n) || n < min) usage(`${arg} needs a number of at least ${min}`);
      return n;
    };
    if (arg === "--base") o.base = value();
    else if (arg === "--site-a") o.siteA = resolve(value());
    else if (arg === "--site-b") o.siteB = resolve(value());
    else if (arg === "--seconds") o.seconds = number(1);
    else if (arg === "--rounds") o.rounds = Math.round(number(1));
    else if (arg === "--dpr") o.dpr = number(0.5);
    else if (arg === "--size") {
      const m = /^(\d+)x(\d+)$/.exec(value());
      if (!m) usage("--size takes WxH, say 390x844");
      o.width = Number(m[1]);
      o.height = Number(m[2]);
    } else if (arg === "--query") o.query = value();
    else if (arg === "--uncapped") o.uncapped = true;
    else if (arg === "--screenshot") o.screenshot = value();
    else if (arg === "--keep-builds") o.keepBuilds = true;
    else if (arg === "--help" || arg === "-h") usage();
    else usage(`unknown option ${arg}`);
  }
  if (o.base && (o.siteA || o.siteB)) usage("--base or --site-a/--site-b, not both");
  if (!o.base && !(o.siteA && o.siteB)) usage("give --base REF, or both --site-a and --site-b");
  if (!o.query.startsWith("?")) o.query = "?" + o.query;
  return o;
}

function run(command, args, cwd, env = process.env) {
  const result = spawnSync(command, args, { cwd, env, encoding: "utf8", maxBuffer: 64 * 1024 * 1024 });
  if (result.status !== 0) {
    const output = `${result.stdout || ""}${result.stderr || ""}`.trim().split("\n").slice(-30).join("\n");
    throw new Error(`${command} ${args.join(" ")} failed in ${cwd}:\n${output || result.error}`);
  }
  return result.stdout;
}

// The web preset's site of the checkout at `source`. ccache's base folder is the checkout, so two checkouts
// of the same files share the cache's entries.
function buildSite(source, what) {
  const env = { ...process.env, NODE_PATH: process.env.NODE_PATH || "/usr/share/nodejs", CCACHE_BASEDIR: source };
  const started = Date.now();
  console.log(`building the web site of ${what} ...`);
  run("cmake", ["--preset", "web"], source, env);
  run("cmake", ["--build", "--preset", "web", "-j4"], source, env);
  const site = join(source, "build", "web", "site");
  if (!existsSync(join(site, "index.html"))) throw new Error(`no site in ${site} after the build`);
  console.log(`  built in ${((Date.now() - started) / 1000).toFixed(0)} s: ${site}`);
  return site;
}

// web/serve.mjs on a free loopback port; resolves to { url, stop }.
function serve(site) {
  return new Promise((resolvePromise, reject) => {
    const child = spawn(process.execPath, [join(root, "web", "serve.mjs"), "--root", site, "--port", "0",
                                           "--host", "127.0.0.1", "--quiet"], { stdio: ["ignore", "pipe", "inherit"] });
    let text = "";
    child.stdout.on("data", (chunk) => {
      text += chunk;
      const m = /serving .* on (\S+)/.exec(text);
      if (m) resolvePromise({ url: m[1], stop: () => child.kill() });
    });
    child.on("exit", (code) => reject(new Error(`the server of ${site} stopped (${code}) before it listened`)));
  });
}

function chromiumPath() {
  if (process.env.CHROMIUM_PATH) return process.env.CHROMIUM_PATH;
  for (const path of ["/usr/bin/chromium", "/usr/bin/chromium-browser"]) if (existsSync(path)) return path;
  throw new Error("no Chromium found: install Debian's chromium or set CHROMIUM_PATH");
}

// Software WebGL 2 through ANGLE's SwiftShader, which headless Chromium offers on a machine without a GPU.
function launchBrowser(chromium, uncapped) {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--autoplay-policy=user-gesture-required"];
  if (uncapped) args.push("--disable-gpu-vsync", "--disable-frame-rate-limit");
  return chromium.launch({ executablePath: chromiumPath(), args });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const CARDS = ["MatchGuide", "MatchCards/AfterOverSummary/Continue", "MatchCards/BattingCard/Continue",
               "MatchCards/BowlingCard/Continue"];

// A fresh phone's page of the build, on the ground with the cards before the first ball closed (when the
// query is the quick match; any other query is only waited for until its ground shows).
async function openGround(browser, url, o) {
  const context = await browser.newContext({ viewport: { width: o.width, height: o.height }, deviceScaleFactor: o.dpr,
                                             isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  await page.goto(url + o.query);
  await page.waitForFunction(() => window.cricketDebug &&
                                   (window.cricketDebug.widgetActive("MatchStrip/Scoreboard") ||
                                    window.cricketDebug.widgetActive("MatchCards")), null, { timeout: 60000 });
  const active = (path) => page.evaluate((p) => window.cricketDebug.widgetActive(p), path);
  // The quick match's first ball is bowled once its cards and the first-match guide are closed; from then
  // on the match plays by itself (the player's side bats and lets the balls go).
  const quickMatch = new URLSearchParams(o.query).get("quickmatch") === "1" && !new URLSearchParams(o.query).get("stage");
  const deadline = Date.now() + 90000;
  while (quickMatch) {
    let card = null;
    for (const path of CARDS) if (!card && (await active(path))) card = path;
    if (card) {
      const rect = await page.evaluate((p) => window.cricketDebug.widgetRect(p), card);
      if (rect) await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
    } else if (await active("MatchStrip/Scoreboard/Balls/Ball0")) {
      break;
    }
    if (Date.now() > deadline) throw new Error(`the first ball of ${url} was never bowled`);
    await sleep(250);
  }
  // A moment for the ground's first frames (textures, shaders) to settle.
  await sleep(1000);
  if (problems.length) throw new Error(`the page of ${url} reported problems:\n${problems.join("\n")}`);
  return { context, page };
}

// Animation frames counted in the page over `ms`, and the averages the game reported meanwhile (the last
// report before the count ended, or the next one when none came in the count's time).
function measure(page, ms) {
  return page.evaluate((ms) => new Promise((done) => {
    const reports = [];
    const stats = () => window.cricketFrameStats;
    let seen = stats() ? stats().reports || 0 : 0;
    const take = () => {
      const s = stats();
      if (s && (s.reports || 0) !== seen) {
        seen = s.reports || 0;
        if (s.sceneDrawCalls !== null && s.sceneDrawCalls !== undefined)
          reports.push({ sceneDrawCalls: s.sceneDrawCalls, triangles: s.triangles, shadowMs: s.shadowMs,
                         drawMs: s.drawMs });
      }
    };
    let first = -1, last = -1, frames = 0;
    const tick = (now) => {
      if (first < 0) first = now;
      last = now;
      ++frames;
      take();
      if (now - first < ms) requestAnimationFrame(tick);
      else finish();
    };
    const finish = () => {
      const fps = frames > 1 ? ((frames - 1) * 1000) / (last - first) : 0;
      const offered = Boolean(stats());
      const give = () => done({ fps, frames, reports, offered });
      if (!offered || reports.length) return give();
      // The game reports every 120 frames; a slow page may need longer than the count for one.
      const until = performance.now() + 15000;
      const wait = () => {
        take();
        if (reports.length || performance.now() > until) give();
        else setTimeout(wait, 100);
      };
      wait();
    };
    requestAnimationFrame(tick);
  }), ms);
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;

function table(rows) {
  const widths = rows[0].map((_, c) => Math.max(...rows.map((r) => String(r[c]).length)));
  return rows.map((r) => r.map((cell, c) => (c === 0 ? String(cell).padEnd(widths[c])
                                                       : String(cell).padStart(widths[c]))).join("  ")).join("\n");
}

async function main() {
  const o = parseArgs(process.argv.slice(2));
  let chromium;
  try {
    ({ chromium } = require("playwright-core"));
  } catch {
    throw new Error("playwright-core is missing: run `npm ci` in web/tests first");
  }
  const cleanups = [];
  const cleanUp = async () => {
    while (cleanups.length) {
      try {
        await cleanups.pop()();
      } catch (e) {
        console.error(`web_fps: cleaning up: ${e.message}`);
      }
    }
  };
  process.on("SIGINT", () => cleanUp().then(() => process.exit(130)));
  try {
    const builds = [];
    if (o.base) {
      const commit = run("git", ["rev-parse", "--verify", `${o.base}^{commit}`], root).trim();
      const temp = mkdtempSync(join(tmpdir(), "web-fps-"));
      const source = join(temp, "src");
      cleanups.push(() => rmSync(temp, { recursive: true, force: true }));
      run("git", ["worktree", "add", "--detach", "--quiet", source, commit], root);
      if (!o.keepBuilds)
        cleanups.push(() => {
          run("git", ["worktree", "remove", "--force", source], root);
          run("git", ["worktree", "prune"], root);
        });
      else cleanups.length = 0; // leave the worktree and its build for a look
      builds.push({ name: "this checkout", site: buildSite(root, "this checkout") });
      builds.push({ name: o.base, site: buildSite(source, `${o.base} (${commit.slice(0, 10)})`),
                    temporary: !o.keepBuilds });
      if (o.keepBuilds) console.log(`  kept: ${source} (git worktree remove --force ${source})`);
    } else {
      for (const site of [o.siteA, o.siteB])
        if (!existsSync(join(site, "index.html"))) throw new Error(`${site} holds no built site (index.html)`);
      builds.push({ name: "A", site: o.siteA }, { name: "B", site: o.siteB });
    }
    for (const build of builds) {
      const server = await serve(build.site);
      build.url = server.url;
      build.rounds = [];
      build.reports = [];
      build.offered = false;
      cleanups.push(server.stop);
    }
    const browser = await launchBrowser(chromium, o.uncapped);
    cleanups.push(() => browser.close());
    console.log(`${o.width}x${o.height} at device scale ${o.dpr}, ${o.seconds} s a count, ${o.rounds} rounds, ` +
                `page ${o.query}${o.uncapped ? ", uncapped" : ""}`);
    for (let round = 0; round < o.rounds; ++round) {
      const order = round % 2 ? [...builds].reverse() : builds;
      for (const build of order) {
        const { context, page } = await openGround(browser, build.url, o);
        const result = await measure(page, o.seconds * 1000);
        build.rounds.push(result.fps);
        build.reports.push(...result.reports);
        build.offered ||= result.offered;
        console.log(`  round ${round + 1}, ${build.name}: ${result.fps.toFixed(1)} fps (${result.frames} frames)`);
        if (o.screenshot && round === 0) {
          const path = `${o.screenshot}-${build === builds[0] ? "a" : "b"}.png`;
          await page.screenshot({ path });
          console.log(`  wrote ${path}`);
        }
        await context.close();
      }
    }
    const header = ["build", ...builds[0].rounds.map((_, i) => `round ${i + 1}`), "median", "draw calls",
                    "triangles", "shadows ms", "drawing ms"];
    const rows = [header];
    for (const b of builds) {
      const has = b.reports.length > 0;
      const avg = (key, digits) => (has ? mean(b.reports.map((r) => r[key])).toFixed(digits) : "n/a");
      rows.push([`${b.name}`, ...b.rounds.map((f) => f.toFixed(1)), median(b.rounds).toFixed(1),
                 avg("sceneDrawCalls", 0), has ? `${(mean(b.reports.map((r) => r.triangles)) / 1000).toFixed(1)}k` : "n/a",
                 avg("shadowMs", 2), avg("drawMs", 2)]);
    }
    console.log("");
    console.log(table(rows));
    for (const b of builds) console.log(`${b.name}: ${b.site}${b.temporary ? " (removed now)" : ""}`);
    const [a, b] = builds.map((x) => median(x.rounds));
    console.log(`ratio of the medians, ${builds[0].name} / ${builds[1].name}: ${b > 0 ? (a / b).toFixed(3) : "n/a"}`);
  } finally {
    await cleanUp();
  }
}

main().catch((e) => {
  console.error(`web_fps: ${e.message}`);
  process.exit(1);
});
