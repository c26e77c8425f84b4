// A page's margin: the corner button that opens its comment strip, a marker level with each highlight or
// item worth showing (whose it is, who it is shared with, its review and comments), and, while the strip
// is open, the outline of the expanded one. The reader works out the markers; this draws them.
import * as React from 'react';
import { GraduationCap, MessageSquare, Users } from 'lucide-react';
import { cn } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import { pageNotesName, pipBadge, type PipKind } from './pipRules';
import { pipTops, type Box } from './threadRules';

/** Above the page's layers, below the reader's bars. */
export const PIPS_Z = 190;

export interface PipMarker {
  id: string;
  /** How far down the page it starts, at zoom 1. */
  top: number;
  pip: PipKind;
  item: boolean;
  color?: string;
  /** The author's initials, for another person's marker. */
  initials: string;
  name: string;
}

export interface PagePipsViewProps {
  pageNumber: number;
  scale: number;
  /** Ordered by `top`. */
  markers: readonly PipMarker[];
  /** How many of the markers, from the top, are drawn so far (all unless given). */
  drawn?: number;
  /** The strip of this page is open, with this thread expanded. */
  stripOpen: boolean;
  expandedId?: string;
  /** The expanded one's outline at zoom 1: a highlight's lines, or an item's grab box. */
  outline?: { lines: readonly Box[]; item: boolean };
  /** The page being read carries the tour's target. */
  tourPage: boolean;
  onMarker(id: string): void;
  onCorner(): void;
}

const stop = (event: React.SyntheticEvent) => event.stopPropagation();

function MarkerContent({ marker }: { marker: PipMarker }) {
  const { pip } = marker;
  if (pip.kind === 'theirs') return <>{marker.initials}</>;
  if (pip.kind === 'private') return <>{pip.comments}</>;
  return pip.audience === 'class' ? <Users aria-hidden className="lmf-h-3 lmf-w-3" /> : <GraduationCap aria-hidden className="lmf-h-3 lmf-w-3" />;
}

function Badge({ pip }: { pip: PipKind }) {
  const badge = pipBadge(pip);
  if (!badge) return null;
  if ('dot' in badge) {
    return (
      <span
        aria-hidden
        data-badge={badge.dot}
        className="lmf-absolute -lmf-right-1.5 -lmf-top-1.5 lmf-h-3 lmf-w-3 lmf-rounded-full lmf-border-2 lmf-border-white"
        style={{ backgroundColor: badge.dot === 'waiting' ? '#f59e0b' : '#dc2626' }}
      />
    );
  }
  return (
    <span aria-hidden data-badge="count" className="lmf-absolute -lmf-right-1.5 -lmf-top-1.5 lmf-min-w-[17px] lmf-rounded-full lmf-border-2 lmf-border-white lmf-bg-[#334155] lmf-px-0.5 lmf-text-center lmf-text-[9px] lmf-leading-[13px] lmf-text-white">
      {badge.count}
    </span>
  );
}

interface MarkerProps {
  marker: PipMarker;
  /** On screen. */
  top: number;
  pressed: boolean;
  onMarker(id: string): void;
}

/** One marker; as a page's markers come in a few at a time, those already in are left as they are. */
const Marker = React.memo(function Marker({ marker, top, pressed, onMarker }: MarkerProps) {
  return (
    <button
      type="button"
      aria-label={marker.name}
      title={marker.name}
      aria-pressed={pressed}
      data-pip={marker.id}
      data-pip-kind={marker.pip.kind}
      className={cn(
        'lmf-pointer-events-auto lmf-absolute lmf-right-1.5 lmf-flex lmf-h-6 lmf-w-6 lmf-items-center lmf-justify-center lmf-text-[11px] lmf-font-bold',
        // The touch area reaches 10 px beyond the marker on every side.
        "before:lmf-absolute before:-lmf-inset-2.5 before:lmf-content-['']",
        marker.item ? 'lmf-rounded-[7px] lmf-border lmf-border-[#94a3b8] lmf-text-[10px]' : 'lmf-rounded-full lmf-border-2',
        pressed ? 'lmf-bg-[hsl(var(--notes-accent,199_89%_40%))] lmf-text-white' : 'lmf-bg-white',
      )}
      style={{ top, borderColor: marker.item ? undefined : marker.color || 'hsl(var(--notes-accent, 199 89% 40%))' }}
      onPointerDown={stop}
      onClick={(event) => {
        stop(event);
        onMarker(marker.id);
      }}
    >
      <MarkerContent marker={marker} />
      <Badge pip={marker.pip} />
    </button>
  );
});

export function PagePipsView({ pageNumber, scale, markers, drawn = markers.length, stripOpen, expandedId, outline, tourPage, onMarker, onCorner }: PagePipsViewProps) {
  const shown = drawn < markers.length ? markers.slice(0, drawn) : markers;
  const tops = pipTops(
    shown.map((marker) => marker.top),
    scale,
  );
  return (
    <div className="lmf-pointer-events-none lmf-absolute lmf-inset-0" style={{ zIndex: PIPS_Z }} data-page-pips={pageNumber}>
      {stripOpen &&
        outline?.lines.map((box, index) => {
          const gap = outline.item ? 3 : 2;
          return (
            <div
              key={index}
              aria-hidden
              data-expanded-outline
              className="lmf-absolute lmf-outline lmf-outline-2 lmf-outline-[hsl(var(--notes-accent,199_89%_40%))]"
              style={{
                left: box.left * scale,
                top: box.top * scale,
                width: box.width * scale,
                height: box.height * scale,
                outlineOffset: gap,
                borderRadius: outline.item ? 4 : 3,
              }}
            />
          );
        })}
      <button
        type="button"
        aria-label={pageNotesName(markers.length)}
        title="Notes and comments on this page"
        aria-pressed={stripOpen}
        className={cn(
          'lmf-pointer-events-auto lmf-absolute lmf-right-1.5 lmf-top-2 lmf-flex lmf-h-7 lmf-w-7 lmf-items-center lmf-justify-center lmf-rounded-lg lmf-border lmf-border-[#cbd5e1] lmf-bg-white lmf-opacity-75 hover:lmf-opacity-100 focus-visible:lmf-opacity-100 [@media(pointer:coarse)]:lmf-opacity-100',
          stripOpen && 'lmf-opacity-100',
        )}
        onPointerDown={stop}
        onClick={(event) => {
          stop(event);
          onCorner();
        }}
        {...tourTarget(tourPage && 'reader.pageNotes')}
      >
        <MessageSquare aria-hidden className="lmf-h-3.5 lmf-w-3.5" />
      </button>
      {shown.map((marker, index) => (
        <Marker key={marker.id} marker={marker} top={tops[index]!} pressed={stripOpen && marker.id === expandedId} onMarker={onMarker} />
      ))}
    </div>
  );
}

/** The reader's context changes with every scroll and zoom step; the markers draw again only when what they show changes. */
export const MemoPagePipsView = React.memo(PagePipsView);
