// The annotation types' icons, drawn in the current text colour at the size the caller gives.
import * as React from 'react';

interface IconProps extends React.SVGProps<SVGSVGElement> {
  size?: number;
}

function icon(name: string, body: React.ReactNode, defaultSize?: number) {
  const Icon = ({ size = defaultSize, ...props }: IconProps) => (
    <svg viewBox="0 0 24 24" width={size} height={size} fill="none" stroke="currentColor" strokeWidth={2} strokeLinecap="round" strokeLinejoin="round" aria-hidden="true" {...props}>
      {body}
    </svg>
  );
  Icon.displayName = name;
  return Icon;
}

export const HighlightTextIcon = icon(
  'HighlightTextIcon',
  <>
    <path d="M4 20h16" />
    <path d="M7 16 12 4l5 12" />
    <path d="M9 12h6" />
  </>,
  24,
);
export const RectIcon = icon('RectIcon', <rect x="4" y="4" width="16" height="16" rx="1" />);
export const CircleIcon = icon('CircleIcon', <circle cx="12" cy="12" r="8" />);
export const TextIcon = icon(
  'TextIcon',
  <>
    <path d="M5 6V4h14v2" />
    <path d="M12 4v16" />
    <path d="M9 20h6" />
  </>,
);
export const PencilIcon = icon(
  'PencilIcon',
  <>
    <path d="M16.5 3.5a2.1 2.1 0 0 1 3 3L8 18l-4 1 1-4Z" />
    <path d="m14.5 5.5 3 3" />
  </>,
);
export const HTMLIcon = icon(
  'HTMLIcon',
  <>
    <path d="M14 3H6a1 1 0 0 0-1 1v16a1 1 0 0 0 1 1h12a1 1 0 0 0 1-1V8Z" />
    <path d="M14 3v5h5" />
    <path d="M8 11h8M8 14h8M8 17h8M8 8h3" />
  </>,
);
export const ImageIcon = icon(
  'ImageIcon',
  <>
    <rect x="3" y="4" width="18" height="16" rx="2" />
    <circle cx="9" cy="10" r="2" />
    <path d="m21 16-5-5-9 9" />
  </>,
);
export const MediaIcon = icon(
  'MediaIcon',
  <>
    <circle cx="12" cy="12" r="9" />
    <path d="m10 8 6 4-6 4Z" />
  </>,
);
export const PointerIcon = icon('PointerIcon', <path d="m5 3 14 8-6 2-3 6Z" />);
