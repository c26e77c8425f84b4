// Stand-ins for the pages that arrive with their own parts of the program: each route already has its
// place, title and parameters; the page itself replaces its stand-in here.

export function PendingPage({ name, params }: { name: string; params: Record<string, string> }) {
  return (
    <div className="lmf-p-6" data-testid="pending-page" data-page={name}>
      <p className="lmf-text-muted-foreground">
        {name} {Object.values(params).join(' / ')}
      </p>
    </div>
  );
}
