// The page's end-to-end check in headless Chromium, phone-sized: the menu draws, a tap
// starts a run whose HUD shows, and a reload keeps the coins and best score that the
// autoplayer earned. Screenshots go to OUTDIR. Usage: node check-page.mjs URL OUTDIR
import fs from 'node:fs';
import path from 'node:path';
import { launchBrowser, openGame, tap, waitForMenu } from './page.mjs';

const PLAY = 2;  // StatusGame.play

// Mean and spread of a screenshot's pixels, and the same for its top fifth (the HUD's).
async function pictureStats(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const stats = (y0, y1) => {
      const d = g.getImageData(0, y0, c.width, y1 - y0).data;
      let n = 0, sum = 0, sq = 0;
      for (let i = 0; i < d.length; i += 16) {
        const v = (d[i] + d[i + 1] + d[i + 2]) / 3;
        n++; sum += v; sq += v * v;
      }
      const mean = sum / n;
      return { mean, spread: Math.sqrt(Math.max(0, sq / n - mean * mean)) };
    };
    return { all: stats(0, c.height), top: stats(0, Math.floor(c.height / 5)) };
  }, png.toString('base64'));
}

function expect(cond, what) {
  if (!cond) throw new Error(what);
}

async function main() {
  const [url, outDir] = process.argv.slice(2);
  fs.mkdirSync(outDir, { recursive: true });
  const browser = await launchBrowser();
  try {
    // A menu, then a run started by a tap.
    const { context, page, log } = await openGame(browser, url);
    const menu = await page.screenshot({ path: path.join(outDir, 'menu.png') });
    const menuStats = await pictureStats(page, menu);
    expect(menuStats.all.spread > 10, 'the menu is blank: ' + JSON.stringify(menuStats));
    const vp = page.viewportSize();
    await tap(page, vp.width / 2, vp.height * 0.55);
    await page.waitForFunction((s) => window.Module.qvGame && window.Module.qvGame.status === s,
                               PLAY, { timeout: 20000 })
      .catch(() => { throw new Error('a tap started no run:\n' + log.slice(-10).join('\n')); });
    await page.waitForTimeout(2500);
    const run = await page.screenshot({ path: path.join(outDir, 'run.png') });
    const runStats = await pictureStats(page, run);
    expect(runStats.all.spread > 10, 'the run is blank: ' + JSON.stringify(runStats));
    // The HUD's score and coins sit over the top of the world.
    expect(runStats.top.spread > 8, 'no HUD at the top of the run: ' + JSON.stringify(runStats));
    await context.close();

    // Progress survives a reload: the autoplayer earns coins, the page is reloaded.
    const bot = await openGame(browser, url + (url.includes('?') ? '&' : '?') + 'bot&seed=2');
    const start = await bot.page.evaluate(() => window.Module.qvGame.coins);
    await bot.page.waitForFunction((c) => window.Module.qvGame.coins > c, start, { timeout: 150000 })
      .catch(() => { throw new Error('the autoplayer earned no coins'); });
    // Wait for the run's end: the coins are saved when it is over, then copied to IndexedDB.
    await bot.page.waitForFunction(() => window.Module.qvGame.status !== 2 && window.Module.qvSavedCount > 0,
                                   null, { timeout: 150000 });
    const saved = await bot.page.evaluate(async () => {
      const n = window.Module.qvSavedCount;
      await new Promise((r) => { const t = setInterval(() => { if (window.Module.qvSavedCount > n) { clearInterval(t); r(); } }, 100); setTimeout(() => { clearInterval(t); r(); }, 3000); });
      return window.Module.qvGame;
    });
    await bot.page.screenshot({ path: path.join(outDir, 'before-reload.png') });
    await bot.page.goto(url);
    await waitForMenu(bot.page, bot.log);
    const after = await bot.page.evaluate(() => window.Module.qvGame);
    // The best score is kept as a whole number.
    expect(after && after.coins === saved.coins && Math.abs(after.best - saved.best) < 1 &&
           after.best > 0,
           `progress lost in a reload: before ${JSON.stringify(saved)}, after ${JSON.stringify(after)}`);
    console.log(JSON.stringify({ menuMs: await bot.page.evaluate(() => window.Module.qvMenuMs), saved, after }));
  } finally {
    await browser.close();
  }
}

main().catch((e) => { console.error(e.message); process.exit(1); });
