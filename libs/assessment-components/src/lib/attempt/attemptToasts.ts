// The notices of the attempt views, at the top right; failures in red.
import { toast } from '@lumenleaf/design-system';

const RED = 'lmf-bg-red-600 lmf-text-white';

export const attemptToast = {
  failure: (text: string, duration = 3000) => toast.error(text, { duration, position: 'top-right', className: RED }),
  success: (text: string, duration: number) => toast.success(text, { duration, position: 'top-right' }),
  notice: (text: string, duration = 3000) => toast(text, { duration, position: 'top-right' }),
};
