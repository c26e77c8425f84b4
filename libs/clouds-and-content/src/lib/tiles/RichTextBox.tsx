// A dialog's box of rich text from other people: at most 10 rem high, scrolling, and painting nothing
// outside itself, so whatever the HTML does it cannot cover the dialog around it.
import { useMemo } from 'react';
import { descriptionHtml } from './itemDescription';

export function RichTextBox({ html, fallback }: { html: string | null | undefined; fallback: string }) {
  const safe = useMemo(() => descriptionHtml(html), [html]);
  if (!safe) return <>{fallback}</>;
  return <div className="lmf-max-h-40 lmf-overflow-y-auto lmf-rounded lmf-border lmf-p-2" style={{ contain: 'paint', isolation: 'isolate' }} dangerouslySetInnerHTML={{ __html: safe }} />;
}
