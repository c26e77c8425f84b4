import { render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { emptyTourState } from './progress';
import { TourRuntimeContext, useTour, useTourHost, type TourHostActions, type TourRuntime } from './hosts';

function registry() {
  const hosts = new Map<string, TourHostActions>();
  const facts = new Map<string, unknown>();
  const runtime: TourRuntime = {
    api: {
      start: () => true,
      stop: () => {},
      running: true,
      synced: true,
      state: emptyTourState(),
      hasSeen: () => false,
      canRun: () => true,
      answerOffer: () => {},
      openList: () => {},
    },
    hosts: {
      register(area, host) {
        hosts.set(area, host);
        return () => {
          if (hosts.get(area) === host) hosts.delete(area);
        };
      },
      setFacts: (area, _host, value) => facts.set(area, value),
    },
  };
  const wrap = (children: ReactNode) => <TourRuntimeContext.Provider value={runtime}>{children}</TourRuntimeContext.Provider>;
  return { hosts, facts, wrap };
}

function Host({ open, clouds }: { open: () => void; clouds: number }) {
  useTourHost('library', { openTourCloud: open }, { library: { clouds } });
  return null;
}

describe('tour hosts', () => {
  it('register while shown, always reach the latest actions and re-send changed facts', () => {
    const { hosts, facts, wrap } = registry();
    const first = vi.fn();
    const second = vi.fn();
    const view = render(wrap(<Host open={first} clouds={2} />));
    const host = hosts.get('library')!;
    view.rerender(wrap(<Host open={second} clouds={3} />));
    (host.openTourCloud as () => void)();
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledOnce();
    expect(facts.get('library')).toEqual({ library: { clouds: 3 } });
    view.unmount();
    expect(hosts.has('library')).toBe(false);
  });

  it('are inert without a tour runner', () => {
    let api: ReturnType<typeof useTour> | undefined;
    function Screen() {
      useTourHost('library', {});
      api = useTour();
      return null;
    }
    render(<Screen />);
    expect(api).toMatchObject({ running: false });
    expect(api!.start('library')).toBe(false);
  });
});
