// The bounds of images and video frames by their size setting. Each class is written out whole, so the
// page's Tailwind build finds and generates it.

export const IMAGE_SIZE_OPTIONS = [
  { value: 'small', label: 'Small' },
  { value: 'medium', label: 'Medium' },
  { value: 'large', label: 'Large' },
  { value: 'original', label: 'Original Scale' },
] as const;

export type ImageSize = (typeof IMAGE_SIZE_OPTIONS)[number]['value'];

// Height by maximum width, below 640 px, from 640 px (sm) and from 768 px (md) of window width.
const IMAGE_BOUNDS: Record<ImageSize, string> = {
  small: 'lmf-h-20 lmf-max-w-40',
  medium: 'lmf-h-12 lmf-max-w-24 sm:lmf-h-20 sm:lmf-max-w-40 md:lmf-h-48 md:lmf-max-w-96',
  large: 'lmf-h-16 lmf-max-w-32 sm:lmf-h-24 sm:lmf-max-w-48 md:lmf-h-64 md:lmf-max-w-[512px]',
  original: 'lmf-h-12 lmf-max-w-24 sm:lmf-h-20 sm:lmf-max-w-40 md:lmf-h-auto md:lmf-max-w-full',
};

/** An image at its own proportions, contained within the bounds of its size: medium when none is given, small for one unknown. */
export function imageSizeClass(size?: string | null): string {
  const bounds = size ? (IMAGE_BOUNDS[size as ImageSize] ?? IMAGE_BOUNDS.small) : IMAGE_BOUNDS.medium;
  return `lmf-w-auto lmf-object-contain lmf-rounded-md ${bounds}`;
}

export const VIDEO_SIZES = {
  small: { width: 320, height: 180 },
  medium: { width: 455, height: 256 },
  large: { width: 640, height: 360 },
  original: { width: 854, height: 480 },
} as const;

export function videoSize(size?: string | null): { width: number; height: number } {
  return VIDEO_SIZES[size as keyof typeof VIDEO_SIZES] ?? VIDEO_SIZES.medium;
}
