// The REST stand-in: /api/v14, /api/lmf/v14 and /api/ab/wc. Each group of endpoints is a route module
// under routes/ registered in `routeModules`; every path under /api needs a valid bearer token.
import express, { type ErrorRequestHandler, type Router } from 'express';
import { corsFor } from '../http/origins';
import { requireBearerToken } from './authenticate';
import { apiContext, type ApiContext } from './context';
import { sendError } from './envelope';
import { registerAppStates } from './routes/appStates';
import { registerAssessments, registerSignedFiles } from './routes/assessments';
import { registerAttempts } from './routes/attempts';
import { registerClouds } from './routes/clouds';
import { registerDictionary } from './routes/dictionary';
import { registerInteractiveLaunch, registerInteractiveLogins } from './routes/interactiveLogins';
import { registerLibrary } from './routes/library';
import { registerNotes } from './routes/notes';
import { registerNotifications } from './routes/notifications';
import { registerOwnContent, registerUploadedFiles } from './routes/ownContent';
import { registerReports } from './routes/reports';
import { registerSpeech, registerSpeechAudio } from './routes/speech';
import { registerTranslate } from './routes/translate';
import { registerUserScope } from './routes/userScope';
import type { ServiceSetup } from '../services';
import { updateFeedRouter } from '../updates/feedRoutes';

const routeModules: ReadonlyArray<(router: Router, context: ApiContext) => void> = [
  registerUserScope,
  registerLibrary,
  registerClouds,
  registerNotes,
  registerNotifications,
  registerAppStates,
  registerReports,
  registerOwnContent,
  registerInteractiveLogins,
  registerAssessments,
  registerAttempts,
  registerSpeech,
  registerTranslate,
];

export const apiService: ServiceSetup = {
  name: 'api',
  defaultPort: 4301,
  create({ db, tokens, allowedOrigins, updates, urls, attemptFiles, control }) {
    const context = apiContext(db, tokens, attemptFiles, urls.api ?? '');
    const app = express.Router();
    app.use(corsFor(allowedOrigins));
    // The update feed answers without a token, ahead of the token check of everything else.
    app.use(updateFeedRouter(updates, tokens));
    registerUploadedFiles(app, context);
    registerSignedFiles(app, context);
    registerInteractiveLaunch(app, context);
    registerSpeechAudio(app, context);
    app.use('/api', requireBearerToken(tokens));
    for (const register of [...routeModules, registerDictionary(control.dictionary)]) register(app, context);
    app.use('/api', (_req, res) => sendError(res, 404, 'Not found'));
    const onError: ErrorRequestHandler = (error, _req, res, _next) => {
      const status = typeof error?.status === 'number' ? error.status : 500;
      sendError(res, status, error instanceof Error ? error.message : String(error));
    };
    app.use(onError);
    return app;
  },
};
