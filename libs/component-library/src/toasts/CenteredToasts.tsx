// Short notices as the screens show them: toasts stacked in the middle near the bottom of the window,
// above everything else, each announced at once and closed by the user or after its time.
import { Toast } from './Toast';
import type { LegacyVariant } from '../variants';

export const CENTERED_TOAST_ROOT_ID = 'centered-toast-root';
export const CENTERED_TOAST_ROOT_CLASS = 'lmf-centered-toast-root';

export interface CenteredNotice {
  id: string;
  /** With a title the toast has a heading and a close button; without one a press on it closes it. */
  title?: string;
  message: string;
}

export interface CenteredToastsProps {
  notices: CenteredNotice[];
  /** Milliseconds each stays open. */
  timeout: number;
  bodyVariant?: LegacyVariant;
  /** The notice closed, by the user or after its time. */
  onDone(id: string): void;
}

export function CenteredToasts({ notices, timeout, bodyVariant, onDone }: CenteredToastsProps) {
  return (
    <>
      {notices.map((notice) => (
        <Toast
          key={notice.id}
          title={notice.title}
          message={notice.message}
          bodyVariant={bodyVariant}
          timeout={timeout}
          rootElementId={CENTERED_TOAST_ROOT_ID}
          rootClassName={CENTERED_TOAST_ROOT_CLASS}
          onTimeout={() => onDone(notice.id)}
          onClose={() => onDone(notice.id)}
        />
      ))}
    </>
  );
}
