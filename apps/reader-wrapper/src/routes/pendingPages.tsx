// Stand-ins for the pages that arrive with their own parts of the program: each route already has its
// place, title and parameters; the page itself replaces its stand-in here.
import { Button } from '@lumenleaf/design-system';
import { personName, useLumenleafAuth } from '@lumenleaf/common';

export function PendingPage({ name, params }: { name: string; params: Record<string, string> }) {
  return (
    <div className="lmf-p-6" data-testid="pending-page" data-page={name}>
      <p className="lmf-text-muted-foreground">
        {name} {Object.values(params).join(' / ')}
      </p>
    </div>
  );
}

/** Until the library arrives: who is signed in, and the way to sign out. */
export function LibraryHost() {
  const { user, logout } = useLumenleafAuth();
  return (
    <div className="lmf-flex lmf-flex-col lmf-items-start lmf-gap-4 lmf-p-6" data-testid="library-host">
      <p>
        Signed in as <span data-testid="signed-in-user">{user ? personName(user) : ''}</span>
      </p>
      <Button variant="outline" onClick={() => void logout()}>
        Log out
      </Button>
    </div>
  );
}
