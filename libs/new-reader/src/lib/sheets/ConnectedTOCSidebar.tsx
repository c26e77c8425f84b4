// The contents sheet: the book's table of contents, every level expanded; an entry leads there.
import * as React from 'react';
import type { TOCItem } from '@lumenleaf/data';
import { authSelectors } from '@lumenleaf/state';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { applicationActions, applicationSelectors, readerActions, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { SidebarContainer, TINTED_BODY } from './SidebarContainer';

function Entries({ items, level, choose }: { items: readonly TOCItem[]; level: number; choose(item: TOCItem): void }) {
  return (
    <ul className="lmf-m-0 lmf-list-none lmf-p-0">
      {items.map((item, index) => (
        <li key={`${index}-${item.title}`}>
          <button
            type="button"
            className="lmf-flex lmf-min-h-[40px] lmf-w-full lmf-flex-col lmf-justify-center lmf-border-0 lmf-bg-transparent lmf-py-1 lmf-pr-3 lmf-text-left hover:lmf-bg-black/5"
            style={{ paddingLeft: `${0.75 + level}rem` }}
            onClick={() => choose(item)}
          >
            <span className={level === 0 ? 'lmf-font-bold' : undefined}>{item.title}</span>
            {item.subtitle && <span className="lmf-text-sm lmf-text-muted-foreground">{item.subtitle}</span>}
          </button>
          {item.items?.length ? <Entries items={item.items} level={level + 1} choose={choose} /> : null}
        </li>
      ))}
    </ul>
  );
}

export function ConnectedTOCSidebar() {
  const dispatch = useReaderDispatch();
  const open = useReaderSelector((state) => applicationSelectors.getApplcationState(state).tocSidebarOpen);
  const signedIn = Boolean(useReaderSelector(authSelectors.getUser).id);
  const { outline } = useDocumentWithExtras().extras;
  if (!signedIn) return null;
  const close = () => dispatch(applicationActions.updateApplication({ tocSidebarOpen: false }));
  const choose = ({ title, subtitle, dest, items, url, newWindow }: TOCItem) => {
    dispatch(readerActions.updateDocumentControl({ type: 'gotoToc', payload: { title, subtitle, dest, items, url, newWindow } }));
    close();
  };
  return (
    <SidebarContainer title="Table of contents" open={open} onClose={close} bodyStyle={TINTED_BODY}>
      <nav aria-label="Table of contents">
        <Entries items={outline} level={0} choose={choose} />
      </nav>
    </SidebarContainer>
  );
}

export default ConnectedTOCSidebar;
