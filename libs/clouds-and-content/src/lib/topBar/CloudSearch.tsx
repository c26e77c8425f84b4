// The search field of the top bar, with its results below it: clouds by name and the items of the
// page's clouds, grouped by cloud. Ctrl+K (Cmd+K) anywhere puts the focus here.
import { useBrandAssets } from '@lumenleaf/common';
import { Input } from '@lumenleaf/design-system';
import type { Book, Cloud } from '@lumenleaf/state';
import { tourTarget } from '@lumenleaf/tour';
import { BookOpen, ClipboardList, Search } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useDebounce } from 'use-debounce';
import { buildLibrarySearch, type LibrarySearch, type SearchItem } from '../rules/searchIndex';
import { cloudDisplayName, isMyContent, type CloudWithBooks } from '../rules/specialClouds';
import { isBookAvailable } from '../rules/tileFacts';

export const SEARCH_DEBOUNCE_MS = 100;
/** How long a press on a result keeps the results open after the pointer is released. */
export const RESULT_PRESS_MS = 700;

export interface CloudSearchProps {
  clouds: CloudWithBooks[];
  onCloudSelected(cloudId: string): void;
  tileClick(book: Book, cloud: Cloud): void;
}

function itemLine(item: SearchItem, available: boolean): string {
  if (item.kind === 'assessment') return `Assessment · ${item.id}`;
  return available ? 'Book' : 'Book · Unavailable';
}

export function CloudSearch({ clouds, onCloudSelected, tileClick }: CloudSearchProps) {
  const { name: brandNames } = useBrandAssets();
  const navigate = useNavigate();
  const [text, setText] = useState('');
  const [open, setOpen] = useState(false);
  const [query] = useDebounce(text, SEARCH_DEBOUNCE_MS);
  // Built once per list of clouds, when the results are first wanted: a large library's index costs a
  // moment that the page's first paint should not wait for.
  const built = useRef<{ clouds: CloudWithBooks[]; searcher: LibrarySearch } | undefined>(undefined);
  const searcherOf = (list: CloudWithBooks[]) => {
    if (built.current?.clouds !== list) built.current = { clouds: list, searcher: buildLibrarySearch(list) };
    return built.current.searcher;
  };
  const groups = useMemo(() => (open ? searcherOf(clouds).search(query) : []), [open, clouds, query]);
  const field = useRef<HTMLInputElement>(null);
  const area = useRef<HTMLDivElement>(null);
  const pressing = useRef(false);
  const pressEnd = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const close = () => {
    setOpen(false);
    setText('');
  };

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey || event.isComposing || event.defaultPrevented) return;
      if (event.key.toLowerCase() !== 'k') return;
      event.preventDefault();
      field.current?.focus();
      setOpen(true);
    };
    // A press on a result lasts until a moment after the pointer is released anywhere.
    const onRelease = () => {
      if (!pressing.current) return;
      clearTimeout(pressEnd.current);
      pressEnd.current = setTimeout(() => (pressing.current = false), RESULT_PRESS_MS);
    };
    window.addEventListener('keydown', onKey);
    window.addEventListener('pointerup', onRelease);
    window.addEventListener('pointercancel', onRelease);
    return () => {
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('pointerup', onRelease);
      window.removeEventListener('pointercancel', onRelease);
      clearTimeout(pressEnd.current);
    };
  }, []);

  const choose = (act: () => void) => {
    field.current?.focus();
    close();
    act();
  };
  const chooseCloud = (cloud: CloudWithBooks) => choose(() => onCloudSelected(cloud.id));
  const chooseItem = (item: SearchItem) =>
    choose(() => {
      if (item.kind === 'assessment') {
        try {
          sessionStorage.removeItem(`assessment-origin:${item.id}`);
        } catch {
          // Storage that cannot be written changes nothing here.
        }
        navigate(`/assessment/${item.id}`);
      } else if (isMyContent(item.cloud)) {
        onCloudSelected(item.cloud.id);
      } else if (isBookAvailable(item.book)) {
        tileClick(item.book, item.cloud);
      }
    });

  return (
    <div
      ref={area}
      className="lmf-relative lmf-w-full lmf-max-w-[400px]"
      onKeyDown={(event) => {
        if (event.key !== 'Escape') return;
        field.current?.focus();
        close();
      }}
      onBlur={(event) => {
        if (pressing.current || area.current?.contains(event.relatedTarget as Node | null)) return;
        close();
      }}
      {...tourTarget('library.search')}
    >
      <Search aria-hidden className="lmf-pointer-events-none lmf-absolute lmf-left-3 lmf-top-1/2 lmf-h-4 lmf-w-4 lmf--translate-y-1/2 lmf-text-muted-foreground" />
      <Input
        ref={field}
        type="search"
        value={text}
        placeholder="Search clouds & content..."
        aria-label="Search clouds and content"
        title="Search clouds and content (Ctrl+K / Cmd+K)"
        aria-keyshortcuts="Control+K Meta+K"
        className="lmf-pl-9"
        onChange={(event) => {
          setText(event.target.value);
          setOpen(true);
        }}
        onFocus={() => setOpen(true)}
        onClick={() => setOpen(true)}
        onKeyDown={(event) => {
          if (event.key !== 'Enter' || event.nativeEvent.isComposing || !open || !groups.length) return;
          event.preventDefault();
          chooseCloud(groups[0]!.cloud);
        }}
      />
      {open && (
        <div
          role="region"
          aria-label="Cloud and content search results"
          className="lmf-absolute lmf-left-0 lmf-right-0 lmf-top-full lmf-z-50 lmf-mt-1 lmf-max-h-[min(25rem,70vh)] lmf-overflow-y-auto lmf-rounded-md lmf-border lmf-bg-popover lmf-p-1 lmf-text-popover-foreground lmf-shadow-md"
          onPointerDown={() => {
            pressing.current = true;
            clearTimeout(pressEnd.current);
          }}
          onMouseDown={(event) => event.preventDefault()}
        >
          {groups.length === 0 ? (
            <p className="lmf-p-2 lmf-text-sm lmf-text-muted-foreground">No clouds or content found.</p>
          ) : (
            <ul>
              {groups.map((group) => (
                <li key={group.cloud.id}>
                  <button type="button" className="lmf-w-full lmf-rounded lmf-px-2 lmf-py-1.5 lmf-text-left lmf-font-semibold hover:lmf-bg-muted" onClick={() => chooseCloud(group.cloud)}>
                    {cloudDisplayName(group.cloud, brandNames)}
                  </button>
                  {group.items.length > 0 && (
                    <ul className="lmf-pl-4">
                      {group.items.map((item) => {
                        const available = item.kind === 'assessment' || isBookAvailable(item.book);
                        const disabled = !available && !isMyContent(item.cloud);
                        return (
                          <li key={`${item.kind}:${item.id}`}>
                            <button
                              type="button"
                              disabled={disabled}
                              className="lmf-flex lmf-w-full lmf-items-start lmf-gap-2 lmf-rounded lmf-px-2 lmf-py-1 lmf-text-left hover:lmf-bg-muted disabled:lmf-opacity-50"
                              onClick={() => chooseItem(item)}
                            >
                              {item.kind === 'book' ? <BookOpen aria-hidden className="lmf-mt-0.5 lmf-h-4 lmf-w-4" /> : <ClipboardList aria-hidden className="lmf-mt-0.5 lmf-h-4 lmf-w-4" />}
                              <span>
                                <span className="lmf-block lmf-text-sm">{item.title}</span>
                                <span className="lmf-block lmf-text-xs lmf-text-muted-foreground">{itemLine(item, available || isMyContent(item.cloud))}</span>
                              </span>
                            </button>
                          </li>
                        );
                      })}
                    </ul>
                  )}
                </li>
              ))}
            </ul>
          )}
        </div>
      )}
    </div>
  );
}
