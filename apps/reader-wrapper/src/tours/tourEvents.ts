// A run's events as usage events.
import { trackEvent } from '@lumenleaf/common';
import type { TourEvent } from '@lumenleaf/tour';

export function tourEventToUsage(event: TourEvent): [string, Record<string, unknown>] {
  switch (event.type) {
    case 'started':
      return ['Webapp/TourStarted', { tour: event.runId, steps: event.steps }];
    case 'stepShown':
      return ['Webapp/TourStepShown', { tour: event.runId, step: event.step, index: event.index }];
    case 'finished':
      return ['Webapp/TourFinished', { tour: event.runId }];
    case 'dismissed':
      return ['Webapp/TourDismissed', { tour: event.runId, step: event.step, index: event.index }];
  }
}

export function reportTourEvent(event: TourEvent): void {
  trackEvent(...tourEventToUsage(event));
}
