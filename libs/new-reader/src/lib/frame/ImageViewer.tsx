// An image of the reader, centred in the room between the bars.
import * as React from 'react';
import { NativeImage } from '@lumenleaf/fetch-wrapper';
import type { PDFData } from '@lumenleaf/data';
import { ModalManager } from '../sheets/ModalManager';

export function ImageViewer({ data, title }: { data: PDFData; title?: string }) {
  return (
    <div className="lmf-flex lmf-h-full lmf-w-full lmf-items-center lmf-justify-center lmf-overflow-auto" data-testid="image-viewer">
      <NativeImage src={data} alt={title ?? ''} className="lmf-max-h-full lmf-max-w-full lmf-object-contain" width="auto" height="auto" />
      <ModalManager />
    </div>
  );
}
