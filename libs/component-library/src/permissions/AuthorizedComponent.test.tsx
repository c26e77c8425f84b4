import { render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router-dom';
import { describe, expect, it, vi } from 'vitest';
import { AuthorizedComponent, type AuthorizedComponentProps } from './AuthorizedComponent';
import { SignInProvider } from './SignInContext';

function renderGate(props: Partial<AuthorizedComponentProps>, signIn = vi.fn()) {
  const gate = (extra: Partial<AuthorizedComponentProps>) => (
    <SignInProvider signIn={signIn}>
      <MemoryRouter initialEntries={['/notes']}>
        <Routes>
          <Route
            path="/notes"
            element={
              <AuthorizedComponent requiredPermissions={[['content']]} hiddenComponent={<p>hidden</p>} {...props} {...extra}>
                <p>notes</p>
              </AuthorizedComponent>
            }
          />
          <Route path="/" element={<p>home</p>} />
          <Route path="/library" element={<p>library</p>} />
        </Routes>
      </MemoryRouter>
    </SignInProvider>
  );
  const view = render(gate({}));
  return { signIn, rerender: (extra: Partial<AuthorizedComponentProps>) => view.rerender(gate(extra)) };
}

describe('AuthorizedComponent', () => {
  it('decides nothing until the permissions arrive, then shows the children to a holder', () => {
    const { rerender } = renderGate({});
    expect(screen.queryByText('notes')).toBeNull();
    expect(screen.getByText('hidden')).toBeInTheDocument();
    rerender({ userPermissions: { content: { read: true } } });
    expect(screen.getByText('notes')).toBeInTheDocument();
  });

  it('starts the sign-in flow for an unauthorised user instead of leaving for a login route', () => {
    const { signIn } = renderGate({ userPermissions: {}, action: 'UNAUTHORIZED' });
    expect(signIn).toHaveBeenCalledOnce();
    expect(screen.getByText('hidden')).toBeInTheDocument();
  });

  it('lets the caller replace the sign-in flow', () => {
    const onUnauthorized = vi.fn();
    const { signIn } = renderGate({ userPermissions: {}, action: 'UNAUTHORIZED', onUnauthorized });
    expect(onUnauthorized).toHaveBeenCalledOnce();
    expect(signIn).not.toHaveBeenCalled();
  });

  it.each([
    [undefined, 'home'],
    ['/library', 'library'],
  ])('redirects to %s', (redirectPath, page) => {
    renderGate({ userPermissions: { content: { read: false, write: false } }, action: 'REDIRECT', redirectPath });
    expect(screen.getByText(page)).toBeInTheDocument();
  });
});
