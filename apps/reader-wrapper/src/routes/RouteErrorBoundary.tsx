// A page that fails while it renders shows an error screen with a way out instead of a white window:
// without it one bad record anywhere in a page unmounts the whole program until it is restarted.
import { lmfLogger, recordError } from '@lumenleaf/common';
import { Button } from '@lumenleaf/design-system';
import { Component, type ErrorInfo, type ReactNode } from 'react';

interface RouteErrorBoundaryProps {
  /** A new value (the next route's address) tries the page again. */
  resetKey: string;
  children: ReactNode;
}

export class RouteErrorBoundary extends Component<RouteErrorBoundaryProps, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  override componentDidCatch(error: Error, info: ErrorInfo) {
    lmfLogger.error('A page failed to render:', error, info.componentStack);
    recordError(error);
  }

  override componentDidUpdate(previous: RouteErrorBoundaryProps) {
    if (this.state.failed && previous.resetKey !== this.props.resetKey) this.setState({ failed: false });
  }

  override render() {
    if (!this.state.failed) return this.props.children;
    return (
      <div role="alert" className="lumenleaf-ui lmf-flex lmf-min-h-screen lmf-flex-col lmf-items-center lmf-justify-center lmf-gap-3 lmf-p-6 lmf-text-center">
        <p className="lmf-text-lg lmf-font-bold">Something went wrong</p>
        <p className="lmf-text-muted-foreground">This page could not be shown. Reloading usually brings it back.</p>
        <Button onClick={() => window.location.reload()}>Reload</Button>
      </div>
    );
  }
}
