import * as React from 'react';
import useEmblaCarousel, { type UseEmblaCarouselType } from 'embla-carousel-react';
import { ArrowLeft, ArrowRight } from 'lucide-react';
import { cn } from '../lib/utils';
import { Button } from './button';

export type CarouselApi = UseEmblaCarouselType[1];
type CarouselOptions = Parameters<typeof useEmblaCarousel>[0];
type CarouselPlugin = Parameters<typeof useEmblaCarousel>[1];

export interface CarouselProps {
  opts?: CarouselOptions;
  plugins?: CarouselPlugin;
  orientation?: 'horizontal' | 'vertical';
  setApi?: (api: CarouselApi) => void;
}

interface CarouselState extends CarouselProps {
  carouselRef: UseEmblaCarouselType[0];
  api: CarouselApi;
  scrollPrev: () => void;
  scrollNext: () => void;
  canScrollPrev: boolean;
  canScrollNext: boolean;
}

const CarouselContext = React.createContext<CarouselState | null>(null);

function useCarousel() {
  const context = React.useContext(CarouselContext);
  if (!context) throw new Error('useCarousel must be used within a <Carousel />');
  return context;
}

export const Carousel = React.forwardRef<HTMLDivElement, React.HTMLAttributes<HTMLDivElement> & CarouselProps>(
  ({ orientation = 'horizontal', opts, setApi, plugins, className, children, ...props }, ref) => {
    const [carouselRef, api] = useEmblaCarousel({ ...opts, axis: orientation === 'horizontal' ? 'x' : 'y' }, plugins);
    const [canScrollPrev, setCanScrollPrev] = React.useState(false);
    const [canScrollNext, setCanScrollNext] = React.useState(false);

    const readScrollFlags = React.useCallback((engine: CarouselApi) => {
      if (!engine) return;
      setCanScrollPrev(engine.canScrollPrev());
      setCanScrollNext(engine.canScrollNext());
    }, []);

    const scrollPrev = React.useCallback(() => api?.scrollPrev(), [api]);
    const scrollNext = React.useCallback(() => api?.scrollNext(), [api]);

    const handleKeyDown = React.useCallback(
      (event: React.KeyboardEvent<HTMLDivElement>) => {
        if (event.key === 'ArrowLeft') {
          event.preventDefault();
          scrollPrev();
        } else if (event.key === 'ArrowRight') {
          event.preventDefault();
          scrollNext();
        }
      },
      [scrollPrev, scrollNext],
    );

    React.useEffect(() => {
      if (api && setApi) setApi(api);
    }, [api, setApi]);

    React.useEffect(() => {
      if (!api) return;
      readScrollFlags(api);
      api.on('reInit', readScrollFlags);
      api.on('select', readScrollFlags);
      return () => {
        api.off('reInit', readScrollFlags);
        api.off('select', readScrollFlags);
      };
    }, [api, readScrollFlags]);

    return (
      <CarouselContext.Provider
        value={{ carouselRef, api, opts, orientation, scrollPrev, scrollNext, canScrollPrev, canScrollNext }}
      >
        <div
          ref={ref}
          onKeyDownCapture={handleKeyDown}
          className={cn('lmf-relative', className)}
          role="region"
          aria-roledescription="carousel"
          {...props}
        >
          {children}
        </div>
      </CarouselContext.Provider>
    );
  },
);
Carousel.displayName = 'Carousel';

export const CarouselContent = React.forwardRef<HTMLDivElement, React.HTMLAttributes<HTMLDivElement>>(
  ({ className, ...props }, ref) => {
    const { carouselRef, orientation } = useCarousel();
    return (
      <div ref={carouselRef} className="lmf-overflow-hidden">
        <div
          ref={ref}
          className={cn(
            'lmf-flex',
            orientation === 'horizontal' ? '-lmf-ml-4' : '-lmf-mt-4 lmf-flex-col',
            className,
          )}
          {...props}
        />
      </div>
    );
  },
);
CarouselContent.displayName = 'CarouselContent';

export const CarouselItem = React.forwardRef<HTMLDivElement, React.HTMLAttributes<HTMLDivElement>>(
  ({ className, ...props }, ref) => {
    const { orientation } = useCarousel();
    return (
      <div
        ref={ref}
        role="group"
        aria-roledescription="slide"
        className={cn(
          'lmf-min-w-0 lmf-shrink-0 lmf-grow-0 lmf-basis-full',
          orientation === 'horizontal' ? 'lmf-pl-4' : 'lmf-pt-4',
          className,
        )}
        {...props}
      />
    );
  },
);
CarouselItem.displayName = 'CarouselItem';

type CarouselButtonProps = React.ComponentProps<typeof Button>;

const stepPlacement = {
  previous: {
    horizontal: '-lmf-left-12 lmf-top-1/2 -lmf-translate-y-1/2',
    vertical: '-lmf-top-12 lmf-left-1/2 -lmf-translate-x-1/2 lmf-rotate-90',
  },
  next: {
    horizontal: '-lmf-right-12 lmf-top-1/2 -lmf-translate-y-1/2',
    vertical: '-lmf-bottom-12 lmf-left-1/2 -lmf-translate-x-1/2 lmf-rotate-90',
  },
};

function carouselStep(direction: 'previous' | 'next', name: string) {
  const Step = React.forwardRef<HTMLButtonElement, CarouselButtonProps>(
    ({ className, variant = 'outline', size = 'icon', ...props }, ref) => {
      const carousel = useCarousel();
      const previous = direction === 'previous';
      const Icon = previous ? ArrowLeft : ArrowRight;
      return (
        <Button
          ref={ref}
          variant={variant}
          size={size}
          className={cn(
            'lmf-absolute lmf-h-8 lmf-w-8 lmf-rounded-full',
            stepPlacement[direction][carousel.orientation ?? 'horizontal'],
            className,
          )}
          disabled={!(previous ? carousel.canScrollPrev : carousel.canScrollNext)}
          onClick={previous ? carousel.scrollPrev : carousel.scrollNext}
          {...props}
        >
          <Icon className="lmf-h-4 lmf-w-4" />
          <span className="lmf-sr-only">{previous ? 'Previous slide' : 'Next slide'}</span>
        </Button>
      );
    },
  );
  Step.displayName = name;
  return Step;
}

export const CarouselPrevious = carouselStep('previous', 'CarouselPrevious');
export const CarouselNext = carouselStep('next', 'CarouselNext');
