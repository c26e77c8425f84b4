import * as React from 'react';
import { FontAwesomeIcon } from '@fortawesome/react-fontawesome';
import { faMagnifyingGlass } from '@fortawesome/free-solid-svg-icons';
import { cx, Input } from '@lumenleaf/design-system';
import { Button } from '../buttons/Button';

export interface SearchFormProps {
  onSearch: (query: string) => void;
  /** False leaves the search button out; Enter still searches. */
  button?: boolean;
  defaultValue?: string;
  className?: string;
}

export function SearchForm({ onSearch, button = true, defaultValue = '', className }: SearchFormProps) {
  const [query, setQuery] = React.useState(defaultValue);
  return (
    <form
      role="search"
      className={cx('lmf-flex lmf-items-center lmf-gap-2', className)}
      onSubmit={(event) => {
        event.preventDefault();
        onSearch(query);
      }}
    >
      <div className="lmf-relative lmf-flex-1">
        <FontAwesomeIcon
          icon={faMagnifyingGlass}
          className="lmf-pointer-events-none lmf-absolute lmf-left-3 lmf-top-1/2 -lmf-translate-y-1/2 lmf-text-muted-foreground"
        />
        <Input
          type="search"
          placeholder="Search"
          aria-label="Search"
          className="lmf-pl-9"
          value={query}
          onChange={(event) => setQuery(event.target.value)}
        />
      </div>
      {button && <Button submit>Search</Button>}
    </form>
  );
}
