// The bell: a button with the number of new notifications and, under it, the list of what waits, each
// row leading to where the matter is dealt with. Inside a book it shows only that book's and says how
// many wait elsewhere. It also holds the review dialog, which "To review" opens too.
import { useMediaQuery } from '@lumenleaf/common';
import { Button, cn, Popover, PopoverContent, PopoverTrigger } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import { Bell } from 'lucide-react';
import type { ReactNode } from 'react';
import { useNavigate } from 'react-router-dom';
import { badgeText, bellLabel, bellView } from './bellView';
import { describeGroup, type NotificationGroup } from './grouping';
import { NotesReviewDialog } from './NotesReviewDialog';
import { setNotesReviewOpen } from './panelState';
import { targetLink } from './targetLink';
import { useNotifications } from './useNotifications';

export interface NotificationBellProps {
  /** Inside a book: its id, so the list keeps to it. */
  bookId?: string;
  buttonClassName?: string;
  panelClassName?: string;
  icon?: ReactNode;
  /** The tour target name put on the button. */
  tourTargetName?: string;
}

function Row({ group, earlier, onPress }: { group: NotificationGroup; earlier: boolean; onPress(group: NotificationGroup): void }) {
  const { title, detail } = describeGroup(group, Date.now());
  const link = group.kind === 'NoteToReview' ? undefined : targetLink(group.latest.target, group.latest.source);
  const pressable = group.kind === 'NoteToReview' || link !== undefined;
  const content = (
    <>
      {!earlier && group.isNew && (
        <span className="lmf-mt-1.5 lmf-h-2 lmf-w-2 lmf-shrink-0 lmf-rounded-full lmf-bg-primary" role="img" aria-label="New" />
      )}
      <span className="lmf-min-w-0 lmf-flex-1">
        <span className={cn('lmf-block lmf-text-sm', earlier ? 'lmf-text-muted-foreground' : 'lmf-font-semibold')}>{title}</span>
        {detail && <span className="lmf-block lmf-truncate lmf-text-xs lmf-text-muted-foreground">{detail}</span>}
      </span>
    </>
  );
  const classes = cn('lmf-flex lmf-w-full lmf-items-start lmf-gap-2 lmf-rounded-md lmf-px-2 lmf-py-2 lmf-text-left', earlier && 'lmf-opacity-80');
  return (
    <li data-notification-group={group.key}>
      {pressable ? (
        <button type="button" className={cn(classes, 'hover:lmf-bg-muted')} onClick={() => onPress(group)}>
          {content}
        </button>
      ) : (
        <div className={classes}>{content}</div>
      )}
    </li>
  );
}

export function NotificationBell({ bookId, buttonClassName, panelClassName, icon, tourTargetName }: NotificationBellProps) {
  const notifications = useNotifications();
  const navigate = useNavigate();
  const narrow = !useMediaQuery('(min-width: 640px)');
  const view = bellView(notifications.items, notifications.activeCount, bookId);

  const press = (group: NotificationGroup) => {
    if (group.kind === 'NoteToReview') return setNotesReviewOpen(true);
    const link = targetLink(group.latest.target, group.latest.source);
    if (!link) return;
    notifications.setPanelOpen(false);
    navigate(link);
  };

  return (
    <>
      <Popover open={notifications.panelOpen} onOpenChange={(open) => notifications.setPanelOpen(open, bookId)}>
        <PopoverTrigger asChild>
          <Button
            type="button"
            variant="ghost"
            size="icon"
            aria-label={bellLabel(view.badge)}
            title="Notifications"
            className={cn('lmf-relative', buttonClassName)}
            {...tourTarget(tourTargetName)}
          >
            {icon ?? <Bell aria-hidden className="lmf-h-5 lmf-w-5" />}
            {view.badge > 0 && (
              <span
                aria-hidden
                data-badge
                className="lmf-absolute -lmf-right-1 -lmf-top-1 lmf-min-w-[18px] lmf-rounded-full lmf-bg-destructive lmf-px-1 lmf-text-center lmf-text-[10px] lmf-font-bold lmf-leading-[18px] lmf-text-destructive-foreground"
              >
                {badgeText(view.badge)}
              </span>
            )}
          </Button>
        </PopoverTrigger>
        <PopoverContent
          align="end"
          sideOffset={8}
          collisionPadding={narrow ? 0 : 8}
          aria-label={bookId ? 'Notifications for this book' : 'Notifications'}
          className={cn(
            'lmf-z-[1000] lmf-flex lmf-flex-col lmf-overflow-y-auto lmf-p-2',
            narrow ? 'lmf-w-screen lmf-rounded-none' : 'lmf-w-[360px]',
            panelClassName,
          )}
          style={{ maxHeight: 'min(70vh, 480px)' }}
        >
          <h2 className="lmf-px-2 lmf-py-1 lmf-text-base lmf-font-semibold">{bookId ? 'Notifications for this book' : 'Notifications'}</h2>
          {view.activeGroups.length === 0 && notifications.failed ? (
            <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-2 lmf-px-2 lmf-py-2 lmf-text-sm">
              <span>Notifications couldn't be loaded.</span>
              <Button type="button" size="sm" variant="outline" onClick={() => void notifications.refresh()}>
                Try again
              </Button>
            </div>
          ) : view.activeGroups.length === 0 ? (
            <p className="lmf-px-2 lmf-py-2 lmf-text-sm lmf-text-muted-foreground">{bookId ? 'Nothing new in this book.' : 'Nothing new.'}</p>
          ) : (
            <ul aria-label="New">
              {view.activeGroups.map((group) => (
                <Row key={group.key} group={group} earlier={false} onPress={press} />
              ))}
            </ul>
          )}
          {view.earlierGroups.length > 0 && (
            <>
              <h3 className="lmf-px-2 lmf-pt-2 lmf-text-xs lmf-font-semibold lmf-uppercase lmf-text-muted-foreground">Earlier</h3>
              <ul aria-label="Earlier">
                {view.earlierGroups.map((group) => (
                  <Row key={group.key} group={group} earlier onPress={press} />
                ))}
              </ul>
            </>
          )}
          {bookId !== undefined && view.elsewhere > 0 && (
            <Button
              type="button"
              variant="link"
              className="lmf-h-auto lmf-whitespace-normal lmf-px-2 lmf-text-left"
              onClick={() => {
                notifications.setPanelOpen(false);
                navigate('/');
              }}
            >
              {`${view.elsewhere} more in your other books: see them on your clouds`}
            </Button>
          )}
        </PopoverContent>
      </Popover>
      <NotesReviewDialog />
    </>
  );
}
