// Holds an editor back until its area comes into view, so a page of many questions builds only the
// editors a learner can see.
import { cn } from '@lumenleaf/design-system';
import { useEffect, useRef, useState, type ReactNode } from 'react';

export function useSeen(enabled: boolean) {
  const ref = useRef<HTMLDivElement>(null);
  const [seen, setSeen] = useState(!enabled);
  useEffect(() => {
    if (seen || !ref.current) return;
    if (typeof IntersectionObserver === 'undefined') {
      setSeen(true);
      return;
    }
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) {
          setSeen(true);
          observer.disconnect();
        }
      },
      { threshold: 0.1, rootMargin: '50px' },
    );
    observer.observe(ref.current);
    return () => observer.disconnect();
  }, [seen]);
  return { ref, seen };
}

export function EditorPlaceholder({ small, children, className }: { small?: boolean; children: ReactNode; className?: string }) {
  return (
    <div
      aria-busy="true"
      className={cn(
        'lmf-flex lmf-animate-pulse lmf-items-center lmf-rounded-md lmf-bg-gray-100 lmf-px-3 lmf-text-sm lmf-text-muted-foreground',
        small ? 'lmf-min-h-[24px]' : 'lmf-min-h-[100px]',
        className,
      )}
    >
      {children}
    </div>
  );
}
