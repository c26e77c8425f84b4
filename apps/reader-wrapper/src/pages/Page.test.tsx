import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useEffect, useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { Page, usePageContext } from './Page';
import { windowTitle } from './pageTitle';

afterEach(() => {
  delete window.__LMF_SETTINGS__;
});

function BookTitle({ title }: { title: string }) {
  const { setPageSubtitles } = usePageContext();
  useEffect(() => setPageSubtitles(title), [setPageSubtitles, title]);
  return null;
}

function Reader() {
  const [open, setOpen] = useState(true);
  return (
    <Page title="Reader">
      {open && <BookTitle title="Atlas" />}
      <button onClick={() => setOpen(false)}>close book</button>
    </Page>
  );
}

describe('window titles', () => {
  it.each([
    ['Lumenleaf', undefined, 'Home', [], 'Lumenleaf App | Home'],
    ['Lumenleaf', undefined, 'Reader', ['Atlas'], 'Lumenleaf App | Reader | Atlas'],
    ['the co-brand', '1', 'Home', [], 'Nuxe eBooks | Home'],
  ])('%s: %s', (_case, nuxe, title, subtitles, expected) => {
    if (nuxe) window.__LMF_SETTINGS__ = { NUXE_BUILD: nuxe };
    expect(windowTitle(title, subtitles)).toBe(expected);
  });

  it('titles the window from the page, adds the book as subtitle, and drops it when the book closes', async () => {
    render(<Reader />);
    expect(document.title).toBe('Lumenleaf App | Reader | Atlas');
    await userEvent.click(screen.getByText('close book'));
    expect(document.title).toBe('Lumenleaf App | Reader');
  });

  it('refuses the page context outside a page', () => {
    const Orphan = () => {
      usePageContext();
      return null;
    };
    expect(() => render(<Orphan />)).toThrow('usePageContext must be used within a Page component');
  });
});
