// The touch and pen selection on a developer page at /dev/touch-selection: known lines of text in a
// fixed font, the reader's selection stream over them in touch mode, and what it reports, for the
// tests that need real layout and for the benchmark.
//   ?words=<n>   n words of running text in place of the lines, in small type so that 2,000 fit on one
//                screen (the benchmark's page: a marker finds its text only where the window shows it)
import { SelectionStream, type SelectionState } from '@lumenleaf/new-reader';
import { useState } from 'react';

const LINES = ['The quick brown fox jumps over the lazy dog.', 'Pack my box with five dozen liquor jugs.', 'Sphinx of black quartz, judge my vow.'];

function runningText(words: number): string {
  const vocabulary = ['river', 'atlas', 'valley', 'stories', 'reading', 'lantern', 'meadow', 'harbour', 'pencil', 'window'];
  return Array.from({ length: words }, (_, index) => vocabulary[index % vocabulary.length]).join(' ');
}

export default function TouchSelectionPage() {
  const words = Number(new URLSearchParams(window.location.search).get('words')) || 0;
  const [text, setText] = useState<HTMLDivElement | null>(null);
  const [state, setState] = useState<SelectionState>();
  const [reports, setReports] = useState(0);
  return (
    <main style={{ padding: words ? 20 : 40, font: words ? '9px/11px monospace' : '16px/24px monospace' }}>
      <div ref={setText} data-testid="touch-text" style={{ position: 'relative', width: words ? 1180 : 480, userSelect: 'none', WebkitUserSelect: 'none' }}>
        {words ? (
          <p>{runningText(words)}</p>
        ) : (
          <>
            <p data-line="1">{LINES[0]}</p>
            <p data-line="2">
              Pack my <b>box</b> with five dozen liquor jugs.
            </p>
            <p data-line="3">{LINES[2]}</p>
          </>
        )}
      </div>
      {text && (
        <SelectionStream
          element={text}
          boundsElement={text}
          custom
          location="1"
          onSelectionStateChange={(next) => {
            setState(next);
            setReports((count) => count + 1);
          }}
        />
      )}
      <output data-testid="touch-state" data-selecting={state?.selecting ? 'true' : 'false'} data-reports={reports} data-start-height={state?.startHeight ?? 0}>
        {state?.selectedText ?? ''}
      </output>
    </main>
  );
}
