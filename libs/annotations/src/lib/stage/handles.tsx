// How a selected frame's resize handles look: a width grip on each side of a text box, eight handles
// (round corners, dashed edges) on everything else.
import * as React from 'react';
import type { Props as RndProps } from 'react-rnd';

type HandleStyles = NonNullable<RndProps['resizeHandleStyles']>;
type HandleComponents = NonNullable<RndProps['resizeHandleComponent']>;

const corner: React.CSSProperties = {
  width: 12,
  height: 12,
  borderRadius: '50%',
  background: 'white',
  border: '1px solid #cbd5e1',
  boxSizing: 'border-box',
};
const edge = (side: 'top' | 'bottom' | 'left' | 'right'): React.CSSProperties => {
  const across = side === 'top' || side === 'bottom';
  return {
    [across ? 'borderTop' : 'borderLeft']: '1px dashed #9ca3af',
    [across ? 'height' : 'width']: 10,
    [side]: -5,
    [across ? 'backgroundPosition' : 'backgroundPosition']: 'center',
  };
};

export const BOX_HANDLE_STYLES: HandleStyles = {
  topLeft: { ...corner, top: -6, left: -6 },
  topRight: { ...corner, top: -6, right: -6 },
  bottomLeft: { ...corner, bottom: -6, left: -6 },
  bottomRight: { ...corner, bottom: -6, right: -6 },
  top: edge('top'),
  bottom: { ...edge('bottom'), borderTop: 'none', borderBottom: '1px dashed #9ca3af' },
  left: edge('left'),
  right: { ...edge('right'), borderLeft: 'none', borderRight: '1px dashed #9ca3af' },
};

const widthZone: React.CSSProperties = { width: 24, top: 0, height: '100%', cursor: 'ew-resize', display: 'flex', alignItems: 'center', justifyContent: 'center' };
export const TEXT_BOX_HANDLE_STYLES: HandleStyles = {
  left: { ...widthZone, left: -12 },
  right: { ...widthZone, right: -12 },
};

const Grip = () => <span className="lmf-block lmf-h-6 lmf-w-2.5 lmf-rounded-sm lmf-border lmf-border-gray-300 lmf-bg-white" />;
export const TEXT_BOX_HANDLES: HandleComponents = { left: <Grip />, right: <Grip /> };

export const TEXT_BOX_RESIZING = { left: true, right: true } as const;
export const BOX_RESIZING = true;
