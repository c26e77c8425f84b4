// PDF page turns as the benchmarks time them in the real shell: from Ctrl+ArrowRight to the next page in
// the middle of the view drawn (its cell's data-drawn) and the frame after, one turn after the other, in
// runs short enough for one script call each.

/** Turns `count` pages onwards from the page in the middle of the view; answers each turn's time in ms. */
export async function pdfPageTurns(shell, count) {
  const times = [];
  for (let left = count; left > 0; left -= 100) {
    const answer = await turnRun(shell, Math.min(100, left));
    if (!answer.ok) throw new Error(answer.error);
    const run = answer.value;
    if (!Array.isArray(run)) throw new Error(`a page turn never ended: ${JSON.stringify(run.stuck)} after ${times.length + run.times.length} turns`);
    times.push(...run);
  }
  return times;
}

const turnRun = (shell, count) =>
  shell.inPage(
    (count) =>
      new Promise((done) => {
        const times = [];
        const centred = () => {
          const middle = innerWidth / 2;
          for (const cell of document.querySelectorAll('[data-pagenumber]')) {
            const box = cell.getBoundingClientRect();
            if (box.left <= middle && box.right >= middle) return cell;
          }
          return null;
        };
        const painted = (then) => requestAnimationFrame(() => { const channel = new MessageChannel(); channel.port1.onmessage = then; channel.port2.postMessage(null); });
        let page = Number(centred()?.dataset.pagenumber ?? 1);
        const turn = () => {
          if (times.length >= count) return done(times);
          const target = page + 1;
          const start = performance.now();
          dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', ctrlKey: true, bubbles: true }));
          const check = () => {
            if (performance.now() - start > 3000) {
              const cell = centred();
              return done({ stuck: { target, page: cell?.dataset.pagenumber, drawn: !!cell?.querySelector('[data-drawn="true"]'), cells: [...document.querySelectorAll('[data-pagenumber]')].map((c) => c.dataset.pagenumber) }, times });
            }
            const cell = centred();
            if (cell && Number(cell.dataset.pagenumber) === target && cell.querySelector('[data-drawn="true"]')) {
              painted(() => {
                times.push(performance.now() - start);
                page = target;
                setTimeout(turn, 0);
              });
            } else requestAnimationFrame(check);
          };
          requestAnimationFrame(check);
        };
        turn();
      }),
    count,
  );
