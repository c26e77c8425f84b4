// Stand-ins for the pages that arrive with their own parts of the program: each route already has its
// place, title and parameters; the page itself replaces its stand-in here.
import { Button } from '@lumenleaf/design-system';
import { personName, useLumenleafAuth } from '@lumenleaf/common';
import { cloudBookIds } from '@lumenleaf/data';
import { bookSelectors, cloudSelectors, useAppSelector } from '@lumenleaf/state';
import { useLibraryRefresh } from '../bootstrap/libraryLoad';
import { useJobToasts } from '../bootstrap/useJobToasts';

export function PendingPage({ name, params }: { name: string; params: Record<string, string> }) {
  return (
    <div className="lmf-p-6" data-testid="pending-page" data-page={name}>
      <p className="lmf-text-muted-foreground">
        {name} {Object.values(params).join(' / ')}
      </p>
    </div>
  );
}

/** Until the library arrives: who is signed in, what the store holds of their library, and the way to sign out. */
export function LibraryHost() {
  const { user, logout } = useLumenleafAuth();
  const { refreshing, refresh } = useLibraryRefresh();
  const clouds = Object.values(useAppSelector(cloudSelectors.getClouds));
  const books = useAppSelector(bookSelectors.getBooks);
  const status = useAppSelector(bookSelectors.getStatus);
  useJobToasts(10_000);
  return (
    <div className="lmf-flex lmf-flex-col lmf-items-start lmf-gap-4 lmf-p-6" data-testid="library-host">
      <p>
        Signed in as <span data-testid="signed-in-user">{user ? personName(user) : ''}</span>
      </p>
      <section aria-label="Your library" aria-busy={refreshing} data-testid="library-summary" data-status={status}>
        <p data-testid="book-count">{books.length === 1 ? '1 book' : `${books.length} books`}</p>
        <ul>
          {clouds.map((cloud) => (
            <li key={cloud.id} data-testid="cloud">
              {cloud.name} ({cloudBookIds(cloud).length})
            </li>
          ))}
        </ul>
        {status === 'failed' && <p role="alert">Your library couldn't be loaded.</p>}
        <Button variant="outline" disabled={refreshing} onClick={() => void refresh()}>
          {status === 'failed' ? 'Retry' : 'Refresh'}
        </Button>
      </section>
      <Button variant="outline" onClick={() => void logout()}>
        Log out
      </Button>
    </div>
  );
}
