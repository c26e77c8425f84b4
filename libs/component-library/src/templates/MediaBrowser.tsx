import * as React from 'react';
import { cx, ToggleGroup, ToggleGroupItem } from '@lumenleaf/design-system';
import { Modal } from '../dialogs/Modal';
import { ModalBody, ModalHeader, ModalTitle } from '../dialogs/ModalParts';
import { Nav, NavBar, NavItem, NavLink } from '../navigation/Nav';
import { Avatar } from './Avatar';
import { FileCard, type FileCardRecord } from './FileCard';
import { SearchForm } from './SearchForm';

export interface MediaTag<R extends FileCardRecord = FileCardRecord> {
  tagName: string;
  data: R[];
}

export interface MediaBrowserProps<R extends FileCardRecord = FileCardRecord> {
  isOpen: boolean;
  toggle: () => void;
  /** The files by tag key. */
  content: Record<string, MediaTag<R>>;
  fixedNav?: boolean;
  /** True shows a list of file cards, false a grid of pictures. */
  detailed?: boolean;
  setDetailed?: (detailed: boolean) => void;
  onSearch?: (query: string) => void;
  onSelect?: (record: R) => void;
  searchable?: boolean;
}

export function MediaBrowser<R extends FileCardRecord>({
  isOpen,
  toggle,
  content,
  fixedNav,
  detailed = false,
  setDetailed,
  onSearch,
  onSelect,
  searchable,
}: MediaBrowserProps<R>) {
  const keys = React.useMemo(() => Object.keys(content).sort(), [content]);
  const [selected, setSelected] = React.useState(keys[0]);
  React.useEffect(() => setSelected(keys[0]), [keys]);
  const items = (selected !== undefined ? content[selected]?.data : undefined) ?? [];

  return (
    <Modal isOpen={isOpen} toggle={toggle} size="lg" labelledBy="media-browser-title">
      <ModalHeader>
        <ModalTitle id="media-browser-title">Media Browser</ModalTitle>
      </ModalHeader>
      <ModalBody>
        <div className="lmf-mb-3 lmf-flex lmf-items-center lmf-gap-3">
          <ToggleGroup
            type="single"
            variant="outline"
            ensureValue
            value={detailed ? 'list' : 'grid'}
            onValueChange={(view) => setDetailed?.(view === 'list')}
          >
            <ToggleGroupItem value="grid">Grid</ToggleGroupItem>
            <ToggleGroupItem value="list">List</ToggleGroupItem>
          </ToggleGroup>
          {searchable && onSearch && <SearchForm className="lmf-flex-1" onSearch={onSearch} />}
        </div>
        <div className="lmf-flex lmf-gap-3">
          {keys.length > 1 && (
            <NavBar vertical pills aria-label="Tags" className="lmf-w-48 lmf-shrink-0">
              <Nav>
                {keys.map((key) => (
                  <NavItem key={key}>
                    <NavLink
                      href="#"
                      active={key === selected}
                      onClick={(event) => {
                        event.preventDefault();
                        setSelected(key);
                      }}
                    >
                      {content[key]?.tagName}
                    </NavLink>
                  </NavItem>
                ))}
              </Nav>
            </NavBar>
          )}
          <div
            className={cx(
              'lmf-flex-1',
              detailed ? 'lmf-flex lmf-flex-col lmf-gap-2' : 'lmf-flex lmf-flex-wrap lmf-gap-2',
              fixedNav && 'lmf-h-[60vh] lmf-overflow-y-auto',
            )}
          >
            {items.map((record, index) =>
              detailed ? (
                <FileCard key={index} {...record} size="lg" className="lmf-cursor-pointer" onClick={() => onSelect?.(record)} />
              ) : (
                <Avatar
                  key={index}
                  src={record.thumbnailUrl}
                  text={record.fileName}
                  size="xl"
                  className="lmf-cursor-pointer"
                  onClick={() => onSelect?.(record)}
                />
              ),
            )}
          </div>
        </div>
      </ModalBody>
    </Modal>
  );
}
