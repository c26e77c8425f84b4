// Keeps one page item's failure to itself: a record another client wrote oddly must not take the page
// or the reader down with it. The item is left out and the failure logged.
import * as React from 'react';
import { lmfLogger } from '@lumenleaf/common';

export class PageItemBoundary extends React.Component<{ children: React.ReactNode }, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  override componentDidCatch(error: unknown) {
    lmfLogger.warn('A page item could not be shown', error);
  }

  override render() {
    return this.state.failed ? null : this.props.children;
  }
}
