// What the tours' gates and texts read of the signed-in user and the device: the role, the modules the
// user may use, the kind of device, the screen's width and whether the page is online.
import { useMediaQuery, type AuthContextUser } from '@lumenleaf/common';
import type { TourContext, TourPlatform, TourWidth } from '@lumenleaf/tour';
import { useMemo } from 'react';

export function tourPlatform(userAgent: string): TourPlatform {
  if (/android/i.test(userAgent)) return 'android';
  if (/iPhone|iPad|iPod/.test(userAgent)) return 'ios';
  return 'desktop';
}

export function tourWidth(phone: boolean, tablet: boolean): TourWidth {
  return phone ? 'phone' : tablet ? 'tablet' : 'desktop';
}

export type AppTourContext = Omit<TourContext, 'library' | 'book'>;

export function useAppTourContext(user: AuthContextUser | null | undefined, online: boolean): AppTourContext {
  const phone = useMediaQuery('(max-width: 767px)');
  const tablet = useMediaQuery('(max-width: 1023px)');
  const role = typeof user?.role === 'string' ? user.role : '';
  const modules = (user?.permissions ?? []).join('\n');
  return useMemo(() => {
    const has = new Set(modules.split('\n'));
    return { role, has: (module: string) => has.has(module), platform: tourPlatform(navigator.userAgent), width: tourWidth(phone, tablet), online };
  }, [role, modules, phone, tablet, online]);
}
