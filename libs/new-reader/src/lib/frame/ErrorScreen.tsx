import * as React from 'react';
import { Button } from '@lumenleaf/design-system';

export interface ErrorScreenProps {
  message: string;
  onReload(): void;
  onGoBack(): void;
}

export function ErrorScreen({ message, onReload, onGoBack }: ErrorScreenProps) {
  return (
    <div className="lumenleaf-ui lmf-flex lmf-h-full lmf-w-full lmf-flex-col lmf-items-center lmf-justify-center lmf-gap-3 lmf-p-6 lmf-text-center" role="alert">
      <p className="lmf-text-xs lmf-font-bold lmf-uppercase lmf-tracking-wide lmf-text-muted-foreground">Error Loading Content</p>
      <p className="lmf-text-lg">{message}</p>
      <div className="lmf-flex lmf-gap-2">
        <Button onClick={onReload}>Retry</Button>
        <Button variant="outline" onClick={onGoBack}>
          Back to safety
        </Button>
      </div>
    </div>
  );
}

interface DocumentErrorBoundaryProps {
  /** The text shown when something in the document area fails to render. */
  message: string;
  onReload(): void;
  onGoBack(): void;
  children: React.ReactNode;
}

/** A rendering failure anywhere in the document area shows the error screen instead of a blank page. */
export class DocumentErrorBoundary extends React.Component<DocumentErrorBoundaryProps, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  override render() {
    if (!this.state.failed) return this.props.children;
    return (
      <ErrorScreen
        message={this.props.message}
        onGoBack={this.props.onGoBack}
        onReload={() => {
          this.setState({ failed: false });
          this.props.onReload();
        }}
      />
    );
  }
}
