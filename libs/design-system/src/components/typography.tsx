import * as React from 'react';
import { cn } from '../lib/utils';

type Props<E extends HTMLElement> = React.HTMLAttributes<E>;

/** Makes a typography component: one element with its classes, the caller's merged last. */
function styled<E extends HTMLElement>(tag: keyof React.JSX.IntrinsicElements, classes: string, name: string) {
  const Component = React.forwardRef<E, Props<E>>(({ className, ...props }, ref) =>
    React.createElement(tag, { ref, className: cn(classes, className), ...props }),
  );
  Component.displayName = name;
  return Component;
}

export const H1 = styled<HTMLHeadingElement>(
  'h1',
  'lmf-scroll-m-20 lmf-text-4xl lmf-font-extrabold lmf-tracking-tight lg:lmf-text-5xl',
  'H1',
);
export const H2 = styled<HTMLHeadingElement>(
  'h2',
  'lmf-scroll-m-20 lmf-border-b lmf-pb-2 lmf-text-3xl lmf-font-semibold lmf-tracking-tight first:lmf-mt-0',
  'H2',
);
export const H3 = styled<HTMLHeadingElement>('h3', 'lmf-scroll-m-20 lmf-text-2xl lmf-font-semibold lmf-tracking-tight', 'H3');
export const H4 = styled<HTMLHeadingElement>('h4', 'lmf-scroll-m-20 lmf-text-xl lmf-font-semibold lmf-tracking-tight', 'H4');
export const P = styled<HTMLParagraphElement>('p', 'lmf-leading-7 [&:not(:first-child)]:lmf-mt-6', 'P');
export const Text = styled<HTMLParagraphElement>('p', 'lmf-leading-7', 'Text');
export const BlockQuote = styled<HTMLQuoteElement>('blockquote', 'lmf-mt-6 lmf-border-l-2 lmf-pl-6 lmf-italic', 'BlockQuote');
export const UL = styled<HTMLUListElement>('ul', 'lmf-my-6 lmf-ml-6 lmf-list-disc [&>li]:lmf-mt-2', 'UL');
export const LI = styled<HTMLLIElement>('li', '', 'LI');
export const InlineCode = styled<HTMLElement>(
  'code',
  'lmf-relative lmf-rounded lmf-bg-slate-800 lmf-px-[0.3rem] lmf-py-[0.2rem] lmf-font-mono lmf-text-sm lmf-font-semibold lmf-text-white',
  'InlineCode',
);
export const Code = styled<HTMLPreElement>(
  'pre',
  'lmf-overflow-x-auto lmf-rounded-lg lmf-bg-slate-800 lmf-p-4 lmf-font-mono lmf-text-sm lmf-text-white',
  'Code',
);
export const Lead = styled<HTMLParagraphElement>('p', 'lmf-text-xl lmf-text-muted-foreground', 'Lead');
export const Large = styled<HTMLDivElement>('div', 'lmf-text-lg lmf-font-semibold', 'Large');
export const Small = styled<HTMLElement>('small', 'lmf-text-sm lmf-font-medium lmf-leading-none', 'Small');
export const Subtle = styled<HTMLParagraphElement>('p', 'lmf-text-sm lmf-text-slate-500', 'Subtle');
