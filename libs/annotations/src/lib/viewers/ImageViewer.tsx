// A picture item: the image as a card's background, centred and scaled to the box's width.
import * as React from 'react';
import type { ImageData } from '../records/records';
import { imageBackground } from './imageSource';

export function ImageViewer({ data, width, height }: { data: ImageData; width: number; height: number }) {
  const background = imageBackground(data.url);
  const label = data.description?.trim() || 'Image';
  return (
    <div
      className="lmf-overflow-hidden lmf-rounded-md lmf-border lmf-border-border lmf-bg-card"
      style={{ width, height, backgroundImage: background, backgroundPosition: 'center', backgroundRepeat: 'no-repeat', backgroundSize: '100% auto' }}
      role={background ? 'img' : undefined}
      aria-label={background ? label : undefined}
    />
  );
}
